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
const char* const kSystemFolders[] = {"/usr/share/fonts/truetype", "/usr/share/fonts/TTF", "/usr/local/share/fonts",
                                      "/usr/share/fonts"};

std::optional<std::string> InFolders(const std::vector<std::filesystem::path>& folders, const std::string& family,
                                     const std::string& fileName)
{
    std::string lower = family;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const std::filesystem::path& folder : folders) {
        for (const std::string& sub : {lower, std::string()}) {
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
        for (std::filesystem::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
            std::string extension = it->path().extension().string();
            std::transform(extension.begin(), extension.end(), extension.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            if ((extension == ".ttf" || extension == ".otf") && it->is_regular_file(error)) {
                found.push_back(it->path().string());
            }
        }
    }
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

FontLibrary::FontLibrary(std::vector<std::filesystem::path> systemFolders) : systemFolders(std::move(systemFolders)) {}

FontLibrary::~FontLibrary()
{
    for (auto& [key, font] : open) {
        TTF_CloseFont(font);
    }
}

std::optional<std::string> FontLibrary::FindFile(const std::string& family, FontStyle style)
{
    return FindFile(family, style, SystemFolders());
}

std::optional<std::string> FontLibrary::FindFile(const std::string& family, FontStyle style,
                                                 const std::vector<std::filesystem::path>& systemFolders)
{
    std::string fileName = family + (style == FontStyle::Bold ? "-Bold.ttf" : "-Regular.ttf");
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
        std::optional<std::string> file = FindFile(style.font, style.style, systemFolders);
        if (!file) {
            file = Fallback(style.style);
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
