#pragma once

#include "Platform/Ui/DrawList.h"

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace Platform {

// Opens the fonts labels ask for, one per family, style and pixel size.
// A family's files are "<Family>-Regular.ttf" and "<Family>-Bold.ttf",
// looked for under the resources' Fonts folder first, then in the system's
// font folders. When a family cannot be found, DejaVu Sans or else any face
// in the system's font folders stands in, and the miss is logged once; when
// there is no face at all, the log says that the text cannot be drawn.
class FontLibrary {
public:
    explicit FontLibrary(std::vector<std::filesystem::path> systemFolders = SystemFolders());
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // Null when no face at all can be opened.
    TTF_Font* Get(const TextStyle& style);
    // The file a family and style come from, if any.
    static std::optional<std::string> FindFile(const std::string& family, FontStyle style);
    static std::vector<std::filesystem::path> SystemFolders();

private:
    static std::optional<std::string> FindFile(const std::string& family, FontStyle style,
                                               const std::vector<std::filesystem::path>& systemFolders);
    std::optional<std::string> Fallback(FontStyle style) const;

    std::vector<std::filesystem::path> systemFolders;
    std::map<std::tuple<std::string, int, int>, TTF_Font*> open;
    std::map<std::pair<std::string, int>, std::optional<std::string>> files;
    std::set<std::string> reportedMissing;
};

}  // namespace Platform
