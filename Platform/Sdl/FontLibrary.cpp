// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/Sdl/FontLibrary.h"

#include "Platform/Core/Log.h"
#include "Platform/Resources/Resources.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <iterator>

namespace Platform {

namespace {
// Cuts a line of text into pieces, each with the font face chosen for it, listed as they stand
// from left to right. Pieces takes the family's face from Get, which looks for a file among the
// shipped fonts and the system folders and opens it through Open; characters that face lacks go to
// FaceFor, which tries a colour face for emoji and then the fallback files. Files looked up, faces
// opened and errors reported are remembered. A file has one face, resized on demand, so a face
// pointer has the size last asked for.
const char* const kSystemFolders[] = {"/usr/share/fonts/truetype", "/usr/share/fonts/TTF", "/usr/local/share/fonts",
                                      "/usr/share/fonts"};

// The faces tried, in order, for characters the family lacks: the folder
// Debian installs each in, and the file names without "-Regular.ttf".
struct FallbackFace {
    const char* family;
    const char* folder;
};
const FallbackFace kFallbacks[] = {
    {"NotoSans", "noto"}, {"NotoSansArabic", "noto"}, {"NotoNaskhArabic", "noto"},
    {"NotoSansHebrew", "noto"}, {"DejaVuSans", "dejavu"},
};
const char* const kColourFace = "NotoColorEmoji.ttf";
const char* const kColourFolder = "noto";

std::optional<std::string> InFolders(const std::vector<std::filesystem::path>& folders, const std::string& family,
                                     const std::string& fileName, const std::string& extraFolder = {})
{
    std::string lower = family;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const std::filesystem::path& folder : folders) {
        // The family in lower case, the extra folder, then the folder itself: NotoSans with "noto"
        // tries notosans, noto and no subfolder. An empty extra folder only repeats the last try.
        for (const std::string& sub : {lower, extraFolder, std::string()}) {
            std::filesystem::path candidate = folder / sub / fileName;
            std::error_code error;
            if (std::filesystem::is_regular_file(candidate, error)) {
                return candidate.string();
            }
        }
    }
    return std::nullopt;
}

// Any face the system has, the same on every run: the first TrueType or
// OpenType file by name, preferring one whose name says it is upright and regular.
std::optional<std::string> AnyFace(const std::vector<std::filesystem::path>& folders)
{
    std::vector<std::string> found;
    for (const std::filesystem::path& folder : folders) {
        std::error_code error;
        // With an error_code a missing or unreadable folder does not throw: its walk ends and the
        // next folder is tried.
        for (std::filesystem::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
            std::string extension = it->path().extension().string();
            std::transform(extension.begin(), extension.end(), extension.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            if ((extension == ".ttf" || extension == ".otf") && it->is_regular_file(error)) {
                found.push_back(it->path().string());
            }
        }
    }
    // A folder lists its files in no fixed order; sorting the paths is what makes the choice
    // repeatable.
    std::sort(found.begin(), found.end());
    auto regular = std::find_if(found.begin(), found.end(),
                                [](const std::string& file) { return file.find("Regular") != std::string::npos; });
    if (regular != found.end()) {
        return *regular;
    }
    return found.empty() ? std::nullopt : std::optional<std::string>(found.front());
}
}  // namespace

std::vector<std::filesystem::path> FontLibrary::SystemFolders()
{
    return {std::begin(kSystemFolders), std::end(kSystemFolders)};
}

// Faces have to be closed before TTF_Quit, which shuts down the library they depend on.
void FontFaceCloser::operator()(TTF_Font* font) const { TTF_CloseFont(font); }

FontLibrary::FontLibrary(std::vector<std::filesystem::path> systemFolders) : systemFolders(std::move(systemFolders)) {}

std::optional<std::string> FontLibrary::FindFile(const std::string& family, FontStyle style)
{
    return FindFile(family, style, SystemFolders());
}

std::optional<std::string> FontLibrary::FindFile(const std::string& family, FontStyle style,
                                                 const std::vector<std::filesystem::path>& systemFolders)
{
    std::string fileName = family + (style == FontStyle::Bold ? "-Bold.ttf" : "-Regular.ttf");
    // A shipped font goes before an installed one: Andika in bold asks for Fonts/Andika-Bold.ttf
    // first.
    if (auto shipped = Resources::FindFile("Fonts/" + fileName)) {
        return shipped->string();
    }
    return InFolders(systemFolders, family, fileName);
}

std::optional<std::string> FontLibrary::Fallback(FontStyle style) const
{
    if (auto file = FindFile("DejaVuSans", style, systemFolders)) {
        return file;
    }
    if (style == FontStyle::Bold) {
        if (auto file = FindFile("DejaVuSans", FontStyle::Normal, systemFolders)) {
            return file;
        }
    }
    return AnyFace(systemFolders);
}

// Null when no file was found or the file cannot be opened at this size. The face stays the
// library's and is shared: asking for the same file at 20 and then at 40 resizes the face the
// first caller holds, so it is used before another size is asked for.
TTF_Font* FontLibrary::Get(const TextStyle& style)
{
    int bold = style.style == FontStyle::Bold ? 1 : 0;
    auto fileKey = std::make_pair(style.font, bold);
    // The result is kept by family and weight, a failed search included, so the folders are
    // searched once for each pair.
    auto known = files.find(fileKey);
    if (known == files.end()) {
        std::optional<std::string> file = FindFile(style.font, style.style, systemFolders);
        if (!file) {
            file = Fallback(style.style);
            // insert tells whether the family is new to the set, so a missing one is logged once
            // even when both weights are asked for.
            if (reportedMissing.insert(style.font).second) {
                std::string missing = "The font " + style.font + " is missing (the package fonts-sil-andika provides Andika)";
                if (file) {
                    Log::Error(missing + "; using " + *file + " instead");
                } else {
                    Log::Error(missing + " and no other font can be found: text in " + style.font + " cannot be drawn");
                }
            }
        }
        known = files.emplace(fileKey, file).first;
    }
    if (!known->second) {
        return nullptr;
    }
    TTF_Font* font = Open(*known->second, style.pixelSize);
    if (!font && reportedUnopened.insert(*known->second).second) {
        Log::Error("Cannot open the font " + *known->second + ": " + TTF_GetError());
    }
    return font;
}

TTF_Font* FontLibrary::Open(const std::string& file, int pixelSize)
{
    // A size of zero or less is taken as 1.
    const int size = std::max(1, pixelSize);
    auto found = faces.find(file);
    if (found == faces.end()) {
        FontFace face(TTF_OpenFont(file.c_str(), size));
        if (face) {
            TTF_SetFontKerning(face.get(), 1);
            TTF_SetFontHinting(face.get(), TTF_HINTING_LIGHT);
        }
        // A file that would not open is stored with a null face, so it is not tried again and
        // later calls get null at once.
        found = faces.emplace(file, Face{std::move(face), size}).first;
    }
    Face& entry = found->second;
    if (entry.face && entry.pixelSize != size) {
        // Sets the size as opening at that size would, and empties the face's glyph cache.
        if (TTF_SetFontSize(entry.face.get(), size) != 0) {
            // The entry keeps its old size here, so the next request for the new one tries again.
            return nullptr;
        }
        entry.pixelSize = size;
    }
    return entry.face.get();
}

const std::vector<std::string>& FontLibrary::FallbackFiles(FontStyle style)
{
    int bold = style == FontStyle::Bold ? 1 : 0;
    if (auto found = fallbackFiles.find(bold); found != fallbackFiles.end()) {
        return found->second;
    }
    std::vector<std::string> found;
    for (const FallbackFace& face : kFallbacks) {
        std::string family = face.family;
        // Bold tries -Bold, then -Regular, then the bare name; the normal style starts at
        // -Regular. A face installed as DejaVuSans.ttf is found by the last of these.
        auto file = bold ? InFolders(systemFolders, family, family + "-Bold.ttf", face.folder) : std::nullopt;
        if (!file) {
            file = InFolders(systemFolders, family, family + "-Regular.ttf", face.folder);
        }
        if (!file) {
            file = InFolders(systemFolders, family, family + ".ttf", face.folder);
        }
        if (file) {
            found.push_back(*file);
        }
    }
    return fallbackFiles.emplace(bold, std::move(found)).first->second;
}

// `own` must not be null, and then the result is not null either, since own is the last resort.
// `colour` is true only when the colour face was chosen, which Pieces needs for its scale. The
// other faces are opened at the style's own size, so own keeps its size even when its file is
// among them.
TTF_Font* FontLibrary::FaceFor(const TextStyle& style, TTF_Font* own, char32_t c, bool emoji, bool& colour)
{
    colour = false;
    if (emoji) {
        // The outer optional says whether the search was made, the inner one whether it found a
        // file, so a system without the colour face is searched once.
        if (!colourFile) {
            colourFile = InFolders(systemFolders, "", kColourFace, kColourFolder);
        }
        if (*colourFile) {
            TTF_Font* face = Open(**colourFile, style.pixelSize);
            if (face && TTF_GlyphIsProvided32(face, c)) {
                colour = true;
                return face;
            }
        }
    }
    if (TTF_GlyphIsProvided32(own, c)) {
        return own;
    }
    for (const std::string& file : FallbackFiles(style.style)) {
        TTF_Font* face = Open(file, style.pixelSize);
        if (face && TTF_GlyphIsProvided32(face, c)) {
            return face;
        }
    }
    return own;  // drawn as the family's missing-glyph box
}

std::vector<FontLibrary::Piece> FontLibrary::Pieces(const TextStyle& style, std::string_view line)
{
    std::vector<Piece> pieces;
    TTF_Font* own = Get(style);
    if (!own || line.empty()) {
        return pieces;
    }
    // The common case: left to right letters (below the Hebrew block) that the
    // family has, one piece in its face; the shaper finds the script itself.
    bool plain = true;
    // ASCII passes without asking the face; any other character must lie below 0x0590 and be in
    // the face. An é (0x00E9) that the family has keeps the line plain, while an א (0x05D0) ends
    // the loop and sends the line through the runs.
    for (std::size_t offset = 0; plain && offset < line.size();) {
        if (static_cast<unsigned char>(line[offset]) < 0x80) {
            ++offset;
            continue;
        }
        std::size_t length = 1;
        char32_t c = TextRuns::Decode(line, offset, length);
        plain = c < 0x0590 && TTF_GlyphIsProvided32(own, c);
        offset += length;
    }
    if (plain) {
        pieces.push_back(Piece{own, std::string(line), TextDirection::LeftToRight, "Zzzz", 1.0f});
        return pieces;
    }
    std::vector<TextRun> runs = TextRuns::Split(line);
    const float ownHeight = static_cast<float>(TTF_FontHeight(own));
    for (std::size_t index : TextRuns::VisualOrder(runs, TextRuns::BaseDirection(line))) {
        const TextRun& run = runs[index];
        std::vector<Piece> ofRun;
        // Null at the start of each run, so its first character goes through FaceFor and opens a
        // piece even when the run before ended in the same face.
        TTF_Font* current = nullptr;
        for (std::size_t offset = run.begin; offset < run.end;) {
            std::size_t length = 1;
            char32_t c = TextRuns::Decode(line, offset, length);
            bool colour = false;
            // A run stays in one face while it can, so that shaping sees whole words.
            bool keep = current && (TextRuns::JoinsPrevious(c) || TTF_GlyphIsProvided32(current, c));
            // A character that joins the one before stays in that one's face even if the face
            // lacks it. Others stay while the current face has them, so a run that moved to a
            // fallback face does not return to the family's for each letter the family has.
            TTF_Font* face = keep ? current : FaceFor(style, own, c, run.emoji, colour);
            if (face != current || ofRun.empty()) {
                Piece piece{face, {}, run.direction, std::string(run.script), 1.0f};
                float height = static_cast<float>(TTF_FontHeight(face));
                if (colour && height > ownHeight) {
                    // Shrinks a colour face that is taller than the family's to the family's
                    // height: 40 against 160 gives 0.25. A lower one keeps the scale 1.
                    piece.scale = ownHeight / height;
                }
                ofRun.push_back(std::move(piece));
                current = face;
            }
            ofRun.back().text.append(line.substr(offset, length));
            offset += length;
        }
        // The pieces of a right to left run follow each other leftwards.
        if (run.direction == TextDirection::RightToLeft) {
            // Pieces A, B and C were made in reading order and become C, B, A, because the list
            // goes from left to right; the text inside each piece keeps its stored order.
            std::reverse(ofRun.begin(), ofRun.end());
        }
        for (Piece& piece : ofRun) {
            pieces.push_back(std::move(piece));
        }
    }
    return pieces;
}

}  // namespace Platform
