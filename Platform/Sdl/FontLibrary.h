// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/Ui/DrawList.h"
#include "Platform/Ui/TextRuns.h"

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace Platform {

// Closes a face; the only place that does.
struct FontFaceCloser {
    void operator()(TTF_Font* font) const;
};
using FontFace = std::unique_ptr<TTF_Font, FontFaceCloser>;

// Opens the fonts labels ask for, one face per font file, set to the pixel
// size asked each time it is handed out (a face per size would hold its own
// copy of the font's tables: about 250 KB each for Andika). A face handed
// out is at the asked size until the library is next asked for the same
// file at another size: use it at once, never keep it.
// A family's files are "<Family>-Regular.ttf" and "<Family>-Bold.ttf",
// looked for under the resources' Fonts folder first, then in the system's
// font folders. When a family cannot be found, DejaVu Sans or else any face
// in the system's font folders stands in, and the miss is logged once; when
// there is no face at all, the log says that the text cannot be drawn.
//
// Characters the family lacks are drawn in the first fallback face that has
// them: Noto Sans, its Arabic and Hebrew faces, DejaVu Sans, and for
// pictographs the colour emoji face. Fallback faces that are not installed
// are skipped without a word (the browser build ships Andika alone).
class FontLibrary {
public:
    explicit FontLibrary(std::vector<std::filesystem::path> systemFolders = SystemFolders());
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // The family's own face (or its stand-in); null when no face at all can be opened.
    TTF_Font* Get(const TextStyle& style);

    // A piece of a line drawn in one face, direction and script.
    struct Piece {
        TTF_Font* font = nullptr;
        std::string text;
        TextDirection direction = TextDirection::LeftToRight;
        std::string script;
        // Fixed-size colour faces draw far larger than asked: their pieces are
        // scaled by this to the family's height.
        float scale = 1.0f;
    };
    // The pieces of one line from left to right as drawn; empty when no face can be opened.
    std::vector<Piece> Pieces(const TextStyle& style, std::string_view line);

    // The file a family and style come from, if any.
    static std::optional<std::string> FindFile(const std::string& family, FontStyle style);
    static std::vector<std::filesystem::path> SystemFolders();

private:
    static std::optional<std::string> FindFile(const std::string& family, FontStyle style,
                                               const std::vector<std::filesystem::path>& systemFolders);
    std::optional<std::string> Fallback(FontStyle style) const;
    // The file's face set to the size; null (and remembered) when it cannot be opened.
    TTF_Font* Open(const std::string& file, int pixelSize);
    // The fallback files for a style that exist here, in the order they are tried.
    const std::vector<std::string>& FallbackFiles(FontStyle style);
    // The face to draw `c` in, and whether it is the colour face.
    TTF_Font* FaceFor(const TextStyle& style, TTF_Font* own, char32_t c, bool emoji, bool& colour);

    std::vector<std::filesystem::path> systemFolders;
    struct Face {
        FontFace face;
        int pixelSize = 0;  // the size it is set to now
    };
    std::map<std::string, Face> faces;  // by file
    std::map<std::pair<std::string, int>, std::optional<std::string>> files;  // by family and boldness
    std::set<std::string> reportedUnopened;
    std::map<int, std::vector<std::string>> fallbackFiles;  // by style
    std::optional<std::optional<std::string>> colourFile;
    std::set<std::string> reportedMissing;
};

}  // namespace Platform
