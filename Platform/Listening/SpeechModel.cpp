// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/Listening/SpeechModel.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace Platform {

namespace fs = std::filesystem;

namespace {
// Finds a speech model on disk by going through the roots in order, testing that the needed files
// are there and not empty, then comparing the headers of the acoustic files. A root that fails
// adds a phrase to `why` and the search goes on, so a damaged model in one root does not hide a
// whole one in a later root. The tests on single files answer false for a missing file instead of
// throwing.
bool IsFile(const fs::path& path)
{
    std::error_code error;
    return fs::is_regular_file(path, error) && fs::file_size(path, error) > 0;
}

bool IsAcousticFolder(const fs::path& folder)
{
    return IsFile(folder / "mdef") && IsFile(folder / "means") && IsFile(folder / "variances") &&
           IsFile(folder / "transition_matrices") && (IsFile(folder / "sendump") || IsFile(folder / "mixture_weights"));
}

// A file shorter than `offset` plus the text fails on the byte count: "BEGIN" at offset 4 needs at
// least 9 bytes. A file that cannot be opened reads 0 bytes and fails the same way.
bool StartsWith(const fs::path& file, std::size_t offset, const std::string& text)
{
    std::ifstream in(file, std::ios::binary);
    std::string head(offset + text.size(), '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    return in.gcount() == static_cast<std::streamsize>(head.size()) && head.compare(offset, text.size(), text) == 0;
}

// The recogniser's loaders may stop the whole process on a file they cannot
// parse: each file's header is checked before any of them is handed over.
std::string Damage(const fs::path& folder)
{
    if (!StartsWith(folder / "mdef", 0, "BMDF") && !StartsWith(folder / "mdef", 0, "0.3")) {
        return "mdef";
    }
    for (const char* file : {"means", "variances", "transition_matrices"}) {
        if (!StartsWith(folder / file, 0, "s3\n")) {
            return file;
        }
    }
    // When both files are present only sendump is checked, and a bad one condemns the model even
    // if mixture_weights is good.
    if (IsFile(folder / "sendump") ? !StartsWith(folder / "sendump", 4, "BEGIN")
                                   : !StartsWith(folder / "mixture_weights", 0, "s3\n")) {
        return IsFile(folder / "sendump") ? "sendump" : "mixture_weights";
    }
    return "";
}
}  // namespace

std::optional<SpeechModel> SpeechModel::Find(const std::vector<std::string>& roots, const std::string& code,
                                             std::string& why)
{
    std::ostringstream looked;
    for (const std::string& root : roots) {
        fs::path folder = fs::path(root) / code;
        std::error_code error;
        // A root without this language is passed over in silence; only folders that exist but fall
        // short are named in `why`.
        if (!fs::is_directory(folder, error)) {
            continue;
        }
        SpeechModel model{code, "", ""};
        // The first acoustic folder and the first dictionary met are kept. Directory order is
        // unspecified, so with two of either the choice is not fixed.
        for (const auto& entry : fs::directory_iterator(folder, error)) {
            if (entry.is_directory(error) && model.acousticFolder.empty() && IsAcousticFolder(entry.path())) {
                model.acousticFolder = entry.path().string();
            } else if (entry.path().extension() == ".dict" && model.dictionary.empty() && IsFile(entry.path())) {
                model.dictionary = entry.path().string();
            }
        }
        // Acoustic files lying directly in the language's folder count only when no subfolder has
        // a set.
        if (IsAcousticFolder(folder) && model.acousticFolder.empty()) {
            model.acousticFolder = folder.string();
        }
        std::string damaged = model.acousticFolder.empty() ? "" : Damage(model.acousticFolder);
        if (!model.acousticFolder.empty() && !model.dictionary.empty() && damaged.empty()) {
            return model;
        }
        if (!damaged.empty()) {
            looked << (looked.tellp() > 0 ? "; " : "") << model.acousticFolder << " is damaged (its " << damaged
                   << " is not a model file)";
            continue;
        }
        looked << (looked.tellp() > 0 ? "; " : "") << folder.string() << " lacks "
               << (model.acousticFolder.empty() ? "an acoustic model folder" : "a .dict dictionary");
    }
    why = "no speech model for \"" + code + "\"" + (looked.tellp() > 0 ? " (" + looked.str() + ")" : " in any model folder");
    return std::nullopt;
}

std::vector<std::string> SpeechModel::DefaultRoots(const std::string& dataFolder)
{
    std::vector<std::string> roots;
    if (const char* set = std::getenv("STORY_STARS_SPEECH_MODELS"); set && *set) {
        std::stringstream list(set);
        for (std::string item; std::getline(list, item, ':');) {
            // Empty items are dropped, so "a::b" gives the two roots a and b.
            if (!item.empty()) {
                roots.push_back(item);
            }
        }
    }
    if (!dataFolder.empty()) {
        roots.push_back((fs::path(dataFolder) / "speech-models").string());
    }
#ifdef STORY_POCKETSPHINX_MODEL_FOLDER
    roots.emplace_back(STORY_POCKETSPHINX_MODEL_FOLDER);
#endif
    return roots;
}

}  // namespace Platform
