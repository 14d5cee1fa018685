#pragma once

#include "Platform/Ui/DrawList.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>

typedef struct _TTF_Font TTF_Font;

namespace Platform {

// Opens the fonts labels ask for, one per family, style and pixel size.
// A family's files are "<Family>-Regular.ttf" and "<Family>-Bold.ttf",
// looked for under the resources' Fonts folder first, then in the system's
// font folders; when a family cannot be found a fallback font is used and
// the miss is logged once.
class FontLibrary {
public:
    FontLibrary();
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    TTF_Font* Get(const TextStyle& style);
    // The file a family and style come from, if any.
    static std::optional<std::string> FindFile(const std::string& family, FontStyle style);

private:
    std::map<std::tuple<std::string, int, int>, TTF_Font*> open;
    std::map<std::pair<std::string, int>, std::optional<std::string>> files;
};

}  // namespace Platform
