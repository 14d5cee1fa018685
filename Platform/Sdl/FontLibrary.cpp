#include "Platform/Sdl/FontLibrary.h"

#include "Platform/Core/Log.h"
#include "Platform/Resources/Resources.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <set>

namespace Platform {

namespace {
const char* const kSystemFolders[] = {"/usr/share/fonts/truetype", "/usr/share/fonts/TTF", "/usr/local/share/fonts",
                                      "/usr/share/fonts"};

std::optional<std::string> InSystemFolders(const std::string& family, const std::string& fileName)
{
    std::string lower = family;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const char* folder : kSystemFolders) {
        for (const std::string& sub : {lower, std::string()}) {
            std::filesystem::path candidate = std::filesystem::path(folder) / sub / fileName;
            std::error_code error;
            if (std::filesystem::is_regular_file(candidate, error)) {
                return candidate.string();
            }
        }
    }
    return std::nullopt;
}
}  // namespace

FontLibrary::FontLibrary() = default;

FontLibrary::~FontLibrary()
{
    for (auto& [key, font] : open) {
        TTF_CloseFont(font);
    }
}

std::optional<std::string> FontLibrary::FindFile(const std::string& family, FontStyle style)
{
    std::string fileName = family + (style == FontStyle::Bold ? "-Bold.ttf" : "-Regular.ttf");
    if (auto shipped = Resources::FindFile("Fonts/" + fileName)) {
        return shipped->string();
    }
    return InSystemFolders(family, fileName);
}

TTF_Font* FontLibrary::Get(const TextStyle& style)
{
    int bold = style.style == FontStyle::Bold ? 1 : 0;
    auto key = std::make_tuple(style.font, bold, style.pixelSize);
    if (auto found = open.find(key); found != open.end()) {
        return found->second;
    }
    auto fileKey = std::make_pair(style.font, bold);
    auto known = files.find(fileKey);
    if (known == files.end()) {
        std::optional<std::string> file = FindFile(style.font, style.style);
        if (!file) {
            static std::set<std::string> reported;
            if (reported.insert(style.font).second) {
                Log::Error("The font " + style.font + " is missing (the package fonts-sil-andika provides Andika); using a fallback");
            }
            file = FindFile("DejaVuSans", style.style);
            if (!file && style.style == FontStyle::Bold) {
                file = FindFile("DejaVuSans", FontStyle::Normal);
            }
        }
        known = files.emplace(fileKey, file).first;
    }
    TTF_Font* font = nullptr;
    if (known->second) {
        font = TTF_OpenFont(known->second->c_str(), std::max(1, style.pixelSize));
        if (!font) {
            Log::Error("Cannot open the font " + *known->second + ": " + TTF_GetError());
        } else {
            TTF_SetFontKerning(font, 1);
            TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
        }
    }
    open[key] = font;
    return font;
}

}  // namespace Platform
