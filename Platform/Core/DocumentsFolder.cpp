// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/Core/DocumentsFolder.h"

#include <cstdlib>
#include <fstream>

namespace Platform {

namespace {
// The folder a user-dirs.dirs line names for XDG_DOCUMENTS_DIR, when it is one.
std::optional<std::filesystem::path> DocumentsLine(const std::string& line, const std::string& home)
{
    // The opening quote is part of the prefix, so a value written without quotes does not match.
    const std::string name = "XDG_DOCUMENTS_DIR=\"";
    std::size_t start = line.find_first_not_of(" \t");
    // The name must be the first thing after any blanks, so a line commented out with # is passed
    // over.
    if (start == std::string::npos || line.compare(start, name.size(), name) != 0) {
        return std::nullopt;
    }
    std::size_t open = start + name.size();
    std::size_t close = line.find('"', open);
    if (close == std::string::npos) {
        return std::nullopt;
    }
    std::string value = line.substr(open, close - open);
    // The sixth character decides: "$HOME" and "$HOME/Docs" pass, "$HOMES/Docs" does not, since
    // there $HOME is just the start of a longer name.
    if (value.rfind("$HOME", 0) == 0 && (value.size() == 5 || value[5] == '/')) {
        std::string rest = value.substr(5);
        // Joining a path with an absolute one drops the left side, so "$HOME//Docs" must shrink to
        // "Docs" first or the home folder would be lost.
        while (!rest.empty() && rest.front() == '/') {
            rest.erase(0, 1);
        }
        return rest.empty() ? std::filesystem::path(home) : std::filesystem::path(home) / rest;
    }
    if (!value.empty() && value.front() == '/') {
        return std::filesystem::path(value);
    }
    return std::nullopt;  // the rules allow no other form
}
}  // namespace

std::filesystem::path DocumentsFolder::Find(const Lookup& variable)
{
    auto home = variable("HOME");
    if (!home || home->empty()) {
        return {};
    }
    std::filesystem::path config = std::filesystem::path(*home) / ".config";
    if (auto xdg = variable("XDG_CONFIG_HOME"); xdg && std::filesystem::path(*xdg).is_absolute()) {
        config = *xdg;
    }
    // A file that cannot be opened yields no lines, and the search ends at the Documents fallback
    // below.
    std::ifstream dirs(config / "user-dirs.dirs");
    std::optional<std::filesystem::path> found;
    for (std::string line; std::getline(dirs, line);) {
        if (auto folder = DocumentsLine(line, *home)) {
            found = std::move(folder);  // the last one counts, as when the file is sourced by a shell
        }
    }
    return found ? *found : std::filesystem::path(*home) / "Documents";
}

std::filesystem::path DocumentsFolder::Find()
{
    // An unset variable becomes nullopt, while one set to nothing stays an empty string.
    return Find([](const std::string& name) -> std::optional<std::string> {
        const char* value = std::getenv(name.c_str());
        return value ? std::optional<std::string>(value) : std::nullopt;
    });
}

}  // namespace Platform
