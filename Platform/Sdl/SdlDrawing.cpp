// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/Sdl/SdlDrawing.h"

#include "Platform/Core/Log.h"
#include "Platform/Sdl/FontLibrary.h"
#include "Platform/Sdl/PictureCache.h"
#include "Platform/Sdl/PictureHeader.h"
#include "Platform/Sdl/SdlRelease.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Platform {

namespace {
// Turns lists of draw commands into SDL renderer calls and keeps the textures they need. Draw
// raises serial, runs Execute, presents the frame, keeps a copy of the list for Redraw and
// SaveScreenshot, and then lets Evict shrink the caches. Execute gets picture textures from
// Picture, which rasterises them or reads them back from the disk cache, label textures from Text
// and rounded corners from Disc. Textures used in the current frame carry the current serial,
// which is what keeps Evict from dropping them. The byte total must follow each texture added or
// removed.
const std::size_t kTextureBudget = 128u * 1024u * 1024u;
// The largest picture rasterised: a side and an area (64 MiB of pixels)
// well past any screen's, so that a mistaken size cannot stall the game.
constexpr int kMaxRasterSide = 8192;
constexpr long long kMaxRasterPixels = 16LL * 1024 * 1024;
// What stands in for a picture that cannot be drawn: a soft grey tile.
const Color kPlaceholder{0.82f, 0.84f, 0.88f, 1.0f};
// SVGs drawn at this many pixels or more are read back from the disk cache
// on later runs. Reading is faster at every size (the shipped pictures at
// 64x64: 70 to 1150 us rasterised, 14 to 20 us read back), but below this
// the time saved is under a tenth of a millisecond, not worth a file each.
constexpr long long kCachedFromPixels = 64LL * 64;

// The SVG decoder's version: pixels are taken from the disk cache only when
// the same decoder drew them.
std::uint32_t RasteriserVersion()
{
    // The version of the library actually loaded, not of the headers compiled against. Each part
    // is one byte wide, so the shifted parts do not overlap: 1, 2 and 3 would give 0x010203.
    const SDL_version* version = IMG_Linked_Version();
    return (static_cast<std::uint32_t>(version->major) << 16) | (static_cast<std::uint32_t>(version->minor) << 8) | version->patch;
}

// The whole file, or nothing (with SDL's error set) when it cannot be read.
std::optional<std::string> ReadWhole(const std::string& file)
{
    SDL_RWops* source = SDL_RWFromFile(file.c_str(), "rb");
    if (!source) {
        return std::nullopt;
    }
    std::string bytes;
    Sint64 size = SDL_RWsize(source);
    // An empty file, or a stream whose size is unknown (negative), gives an empty string and not
    // nullopt.
    if (size > 0) {
        bytes.resize(static_cast<std::size_t>(size));
        // The second resize cuts the string to the bytes really read.
        bytes.resize(SDL_RWread(source, bytes.data(), 1, bytes.size()));
    }
    SDL_RWclose(source);
    return bytes;
}

// A texture held by one of Impl's maps, with what is needed to charge it to the budget, to order
// it by use and, for labels, to tell whether it still fits its block.
struct CachedTexture {
    OwnedTexture texture;
    // The picture's fully opaque middle, copied without blending.
    OwnedTexture core;
    SDL_Rect coreRect{0, 0, 0, 0};
    std::size_t bytes = 0;
    unsigned long long lastUsed = 0;
    // Used by Text only: a cached label is reused when both the block id and the colour match.
    std::uint64_t blockId = 0;
    Uint32 rgb = 0;
};

// Out-of-range values are clamped before the cast; 0.5 becomes 127.5 and rounds to 128.
Uint8 Channel(float value) { return static_cast<Uint8>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f)); }

Uint32 Rgb(const Color& color)
{
    return (static_cast<Uint32>(Channel(color.r)) << 16) | (static_cast<Uint32>(Channel(color.g)) << 8) | Channel(color.b);
}

bool EndsWith(const std::string& text, const char* ending)
{
    std::string end = ending;
    if (text.size() < end.size()) {
        return false;
    }
    // Only the tail of the text is lowered, so the ending must be given in lower case: .svg
    // matches PICTURE.SVG.
    std::string tail = text.substr(text.size() - end.size());
    std::transform(tail.begin(), tail.end(), tail.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return tail == end;
}

// The largest fully opaque rectangle through the middle of an ARGB8888
// surface, found row by row from the middle; empty when it is small.
SDL_Rect OpaqueCore(SDL_Surface* surface)
{
    const auto* pixels = static_cast<const Uint32*>(surface->pixels);
    // pitch is in bytes, while the pixels are indexed as 32-bit words.
    int stride = surface->pitch / 4;
    int w = surface->w;
    int h = surface->h;
    auto opaque = [&](int x, int y) { return (pixels[y * stride + x] >> 24) == 0xFFu; };
    int cy = h / 2;
    int cx = w / 2;
    if (w < 16 || h < 16 || !opaque(cx, cy)) {
        return {0, 0, 0, 0};
    }
    int left = cx;
    int right = cx;
    // The middle row alone fixes the columns. Rows above and below are then added only while they
    // are opaque across that whole span, so the result is a rectangle without any translucent
    // pixel.
    while (left > 0 && opaque(left - 1, cy)) {
        --left;
    }
    while (right + 1 < w && opaque(right + 1, cy)) {
        ++right;
    }
    auto rowOpaque = [&](int y) {
        for (int x = left; x <= right; ++x) {
            if (!opaque(x, y)) {
                return false;
            }
        }
        return true;
    };
    int top = cy;
    int bottom = cy;
    while (top > 0 && rowOpaque(top - 1)) {
        --top;
    }
    while (bottom + 1 < h && rowOpaque(bottom + 1)) {
        ++bottom;
    }
    SDL_Rect core{left, top, right - left + 1, bottom - top + 1};
    // Worth a second texture only when it saves blending a good part.
    if (core.w * core.h * 4 < w * h) {
        // Less than a quarter of the area: in a 100x100 picture a core of 40x50 is dropped and one
        // of 50x50 is kept.
        return {0, 0, 0, 0};
    }
    return core;
}

// A rectangle at x 10.4 and 20.3 wide becomes x 10 and, by its right edge 30.7, 21 wide; a
// neighbour starting at 30.7 begins at 31. With a raster width of 20 it would be 20 wide. Fills
// pass -1 as raster size, so that no width of zero or more matches and edges are used.
SDL_Rect Snapped(const Rect& rect, int rasterWidth, int rasterHeight)
{
    SDL_Rect out;
    out.x = static_cast<int>(std::lround(rect.x));
    out.y = static_cast<int>(std::lround(rect.y));
    // Drawn at its own size when the rectangle is within half a pixel of it.
    // Otherwise edges are rounded, not sizes, so that neighbours meet without gaps.
    out.w = std::fabs(rect.width - static_cast<float>(rasterWidth)) < 0.5f
                ? rasterWidth
                : static_cast<int>(std::lround(rect.x + rect.width)) - out.x;
    out.h = std::fabs(rect.height - static_cast<float>(rasterHeight)) < 0.5f
                ? rasterHeight
                : static_cast<int>(std::lround(rect.y + rect.height)) - out.y;
    return out;
}

// Rounds outwards so that partly covered pixels stay visible: x 10.6 with width 5.2 becomes 10 to
// 16. Negative sizes end up as 0.
SDL_Rect ClipRect(const Rect& clip)
{
    int x = static_cast<int>(std::floor(clip.x));
    int y = static_cast<int>(std::floor(clip.y));
    int right = static_cast<int>(std::ceil(clip.x + clip.width));
    int bottom = static_cast<int>(std::ceil(clip.y + clip.height));
    return {x, y, std::max(0, right - x), std::max(0, bottom - y)};
}
}  // namespace

// All state behind SdlDrawing. The renderer is borrowed and never destroyed here.
struct SdlDrawing::Impl {
    SDL_Renderer* renderer;
    FontLibrary fonts;
    // Keyed by file and the size asked for, which may exceed the size rasterised. Disc keeps its
    // textures here too, under names beginning with #disc, so Evict handles them alike.
    std::map<std::tuple<std::string, int, int>, CachedTexture> pictures;
    // Keys whose picture could not be made. Nothing removes them, so a failing file is tried once
    // per size and not again in each frame.
    std::set<std::tuple<std::string, int, int>> failed;
    // Files already reported as undrawable or drawn smaller than asked: one log line each.
    std::set<std::string> reported;
    // One label per owner: new text or a new colour replaces the owner's previous texture.
    std::unordered_map<std::uint64_t, CachedTexture> texts;
    std::map<std::string, std::optional<Vec2>> naturalSizes;
    // The sum of bytes over pictures and texts. Evict relies on it, so code that adds or erases an
    // entry must adjust it.
    std::size_t bytes = 0;
    // Raised before each pass over a list; an entry's lastUsed equal to it means used in this
    // pass.
    unsigned long long serial = 0;
    Counters counters;
    Color clear{1.0f, 1.0f, 1.0f, 1.0f};
    DrawList last;
    bool textInput = false;
    std::function<void(SdlDrawing::TextInputChange, const Rect&, bool)> textInputListener;

    PictureCache disk;

    Impl(SDL_Renderer* renderer, std::string cacheFolder) : renderer(renderer), disk(std::move(cacheFolder), RasteriserVersion()) {}

    // Read from the file's header, once per file: decoding a picture to
    // learn its size would rasterise it whole at its natural size.
    std::optional<Vec2> NaturalSize(const std::string& file)
    {
        // A file without a usable size is remembered too, as nullopt, and is not read again.
        if (auto found = naturalSizes.find(file); found != naturalSizes.end()) {
            return found->second;
        }
        return naturalSizes[file] = PictureNaturalSize(file);
    }

    // An SVG worth caching is first looked for on disk; one rasterised
    // afresh sets `storeAs`, to be kept once it is in its final format.
    SDL_Surface* Rasterise(const std::string& file, int width, int height, std::optional<PictureCache::Key>& storeAs)
    {
        if (EndsWith(file, ".svg")) {
            // An SVG that states no size is not handed to the decoder (which
            // also leaks on text that is no SVG at all).
            if (!NaturalSize(file)) {
                IMG_SetError("it states no width, height or view box");
                return nullptr;
            }
            std::optional<std::string> bytes = ReadWhole(file);
            if (!bytes) {
                return nullptr;
            }
            if (disk.Enabled() && static_cast<long long>(width) * height >= kCachedFromPixels) {
                PictureCache::Key key = PictureCache::KeyOf(*bytes, width, height);
                SDL_Surface* kept = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
                // Load writes tightly packed rows, so a surface with padded rows cannot take them
                // and counts as a miss.
                if (kept && kept->pitch == width * 4 && disk.Load(key, kept->pixels)) {
                    ++counters.picturesReadFromDisk;
                    return kept;
                }
                SDL_FreeSurface(kept);
                // Set on a miss only, so pixels that came from the disk are not stored again.
                storeAs = key;
            }
            // The stream reads straight from bytes, which must therefore live until the decoder is
            // done.
            SDL_RWops* source = SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()));
            if (!source) {
                return nullptr;
            }
            SDL_Surface* surface = IMG_LoadSizedSVG_RW(source, width, height);
            SDL_RWclose(source);
            return surface;
        }
        SDL_Surface* loaded = IMG_Load(file.c_str());
        if (!loaded) {
            return nullptr;
        }
        SDL_Surface* converted = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(loaded);
        if (!converted || (converted->w == width && converted->h == height)) {
            return converted;
        }
        SDL_Surface* scaled = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
        // The linear stretch needs two 32-bit surfaces of the same format, which is why the
        // picture was converted first.
        if (scaled && SDL_SoftStretchLinear(converted, nullptr, scaled, nullptr) != 0) {
            SDL_FreeSurface(scaled);
            scaled = nullptr;
        }
        SDL_FreeSurface(converted);
        return scaled;
    }

    // Takes ownership of the surface and frees it on success and failure alike. If the texture
    // cannot be made, the entry has a null texture and is charged no bytes.
    CachedTexture Upload(SDL_Surface* surface)
    {
        CachedTexture cached;
        cached.texture.reset(SDL_CreateTextureFromSurface(renderer, surface));
        if (cached.texture) {
            SDL_SetTextureBlendMode(cached.texture.get(), SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(cached.texture.get(), SDL_ScaleModeLinear);
            cached.bytes = static_cast<std::size_t>(surface->w) * static_cast<std::size_t>(surface->h) * 4u;
            bytes += cached.bytes;
        }
        SDL_FreeSurface(surface);
        cached.lastUsed = serial;
        return cached;
    }

    void ReportOnce(const std::string& file, const std::string& message)
    {
        if (reported.insert(file).second) {
            Log::Error(message);
        }
    }

    // The size a picture asked at `width` x `height` is rasterised at:
    // within the caps, in the same proportions; nothing for no size at all.
    std::optional<std::pair<int, int>> RasterSize(const std::string& file, int width, int height)
    {
        if (width <= 0 || height <= 0) {
            return std::nullopt;
        }
        // The smallest factor wins. 16384x1024 is halved by the side limit to 8192x512; 8192x8192
        // is within the side limit, but its area is four times the cap, so the root gives 0.5 and
        // 4096x4096.
        double shrink = std::min({1.0, static_cast<double>(kMaxRasterSide) / width, static_cast<double>(kMaxRasterSide) / height,
                                  std::sqrt(static_cast<double>(kMaxRasterPixels) / (static_cast<double>(width) * height))});
        if (shrink >= 1.0) {
            return std::make_pair(width, height);
        }
        // A very thin picture could shrink to 0 on one side, so at least one pixel is kept.
        int w = std::max(1, static_cast<int>(width * shrink));
        int h = std::max(1, static_cast<int>(height * shrink));
        ReportOnce(file, fmt::format("The picture {} is asked at {}x{} pixels, more than drawn at most; drawn at {}x{}", file, width,
                                     height, w, h));
        return std::make_pair(w, h);
    }

    // Returns the cached entry or makes it; null when it cannot be made. The pointer stays valid
    // until the entry is erased, as std::map does not move its nodes, and entries leave only in
    // Evict.
    const CachedTexture* Picture(const std::string& file, int askedWidth, int askedHeight)
    {
        auto key = std::make_tuple(file, askedWidth, askedHeight);
        if (auto found = pictures.find(key); found != pictures.end()) {
            found->second.lastUsed = serial;
            return &found->second;
        }
        if (failed.count(key)) {
            return nullptr;
        }
        auto size = RasterSize(file, askedWidth, askedHeight);
        std::optional<PictureCache::Key> storeAs;
        SDL_Surface* surface = size ? Rasterise(file, size->first, size->second, storeAs) : nullptr;
        if (!surface) {
            failed.insert(key);
            // Asking for no size at all fails without a log line.
            if (size) {
                ReportOnce(file, "Cannot draw the picture " + file + ": " + IMG_GetError());
            }
            return nullptr;
        }
        ++counters.picturesRasterised;
        SDL_Surface* converted = surface->format->format == SDL_PIXELFORMAT_ARGB8888
                                     ? surface
                                     : SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
        if (converted != surface) {
            SDL_FreeSurface(surface);
        }
        if (!converted) {
            failed.insert(key);
            return nullptr;
        }
        // Pixels are stored only at the exact size of the key, since that decides the file's name
        // and length.
        if (storeAs && converted->w == storeAs->width && converted->h == storeAs->height) {
            disk.Store(*storeAs, converted->pixels, converted->pitch);
        }
        // The middle has to be cut out before Upload, which frees the surface.
        SDL_Rect core = OpaqueCore(converted);
        OwnedTexture coreTexture;
        if (core.w > 0) {
            SDL_Surface* middle = SDL_CreateRGBSurfaceWithFormat(0, core.w, core.h, 32, SDL_PIXELFORMAT_ARGB8888);
            if (middle) {
                SDL_SetSurfaceBlendMode(converted, SDL_BLENDMODE_NONE);
                SDL_BlitSurface(converted, &core, middle, nullptr);
                coreTexture.reset(SDL_CreateTextureFromSurface(renderer, middle));
                if (coreTexture) {
                    SDL_SetTextureBlendMode(coreTexture.get(), SDL_BLENDMODE_NONE);
                    bytes += static_cast<std::size_t>(core.w) * static_cast<std::size_t>(core.h) * 4u;
                }
                SDL_FreeSurface(middle);
            }
        }
        CachedTexture cached = Upload(converted);
        // coreRect is set only when the second texture exists, and its bytes are charged to the
        // entry so that dropping it gives back both.
        cached.coreRect = coreTexture ? core : SDL_Rect{0, 0, 0, 0};
        if (coreTexture) {
            cached.bytes += static_cast<std::size_t>(core.w) * static_cast<std::size_t>(core.h) * 4u;
        }
        cached.core = std::move(coreTexture);
        return &(pictures[key] = std::move(cached));
    }

    // Copies a picture: its opaque middle without blending, the rest blended.
    void CopyPicture(const CachedTexture& picture, const SDL_Rect& to, int rasterWidth, int rasterHeight, bool tinted)
    {
        const SDL_Rect& core = picture.coreRect;
        // The core is copied without blending and never gets colour or alpha modulation, so a
        // tinted or translucent picture has to be drawn from the full texture. A scaled one does
        // too, because the core's offsets are in raster pixels.
        if (!picture.core || tinted || to.w != rasterWidth || to.h != rasterHeight) {
            SDL_RenderCopy(renderer, picture.texture.get(), nullptr, &to);
            return;
        }
        SDL_Rect middle{to.x + core.x, to.y + core.y, core.w, core.h};
        SDL_RenderCopy(renderer, picture.core.get(), nullptr, &middle);
        SDL_Rect pieces[4] = {{0, 0, rasterWidth, core.y},
                              {0, core.y + core.h, rasterWidth, rasterHeight - core.y - core.h},
                              {0, core.y, core.x, core.h},
                              {core.x + core.w, core.y, rasterWidth - core.x - core.w, core.h}};
        // Four strips surround the core without overlapping it. For a 100x60 raster and a core at
        // 10,5 of 80x50 they are 100x5 above, 100x5 below, and 10x50 on either side; empty strips
        // are skipped.
        for (const SDL_Rect& piece : pieces) {
            if (piece.w > 0 && piece.h > 0) {
                SDL_Rect place{to.x + piece.x, to.y + piece.y, piece.w, piece.h};
                SDL_RenderCopy(renderer, picture.texture.get(), &piece, &place);
            }
        }
    }

    // A disc `size` pixels across in one colour (smoothed over a pixel): its
    // quarters are the corners of rounded fills. The colour is baked in, as
    // tinting while drawing costs the software renderer several times more.
    SDL_Texture* Disc(int size, Uint32 rgb)
    {
        // The colour is part of the key but alpha is not: RoundedFill sets it for each draw.
        auto key = std::make_tuple("#disc " + std::to_string(rgb), size, size);
        if (auto found = pictures.find(key); found != pictures.end()) {
            found->second.lastUsed = serial;
            return found->second.texture.get();
        }
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!surface) {
            return nullptr;
        }
        auto* pixels = static_cast<Uint32*>(surface->pixels);
        int stride = surface->pitch / 4;
        float radius = static_cast<float>(size) * 0.5f;
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                float distance = std::hypot(static_cast<float>(x) + 0.5f - radius, static_cast<float>(y) + 0.5f - radius);
                // Coverage falls from 1 to 0 over one pixel around the radius. At size 20, the
                // pixel at 0,10 has its centre 9.51 from the middle, giving 0.99, and the corner
                // pixel at 13.4 gives 0.
                float coverage = std::clamp(radius - distance + 0.5f, 0.0f, 1.0f);
                // The colour stays in fully transparent pixels too, so linear filtering at the rim
                // does not pull in black.
                pixels[y * stride + x] = (static_cast<Uint32>(std::lround(coverage * 255.0f)) << 24) | rgb;
            }
        }
        ++counters.picturesRasterised;
        CachedTexture cached = Upload(surface);
        SDL_Texture* texture = cached.texture.get();
        pictures[key] = std::move(cached);
        return texture;
    }

    // A rounded fill: the body as plain rectangles (no blending when opaque,
    // which is what keeps large panels cheap), the corners from a disc.
    void RoundedFill(const DrawCommand& command)
    {
        const Color& color = command.color;
        SDL_Rect rect = Snapped(command.rect, -1, -1);
        // cornerRadius is in raster units, so it grows with a rectangle drawn larger than its
        // raster: 8 at a raster width of 100 becomes 16 at a width of 200.
        float scale = command.rasterWidth > 0 ? command.rect.width / static_cast<float>(command.rasterWidth) : 1.0f;
        int radius = static_cast<int>(std::lround(command.cornerRadius * scale));
        // At most half the shorter side, so opposite corners cannot overlap; 30 on a 100x40
        // rectangle becomes 20.
        radius = std::clamp(radius, 0, std::min(rect.w, rect.h) / 2);
        SDL_SetRenderDrawBlendMode(renderer, color.a >= 1.0f ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer, Channel(color.r), Channel(color.g), Channel(color.b), Channel(color.a));
        // Wide bands: SDL fills narrow columns far slower per pixel than rows.
        SDL_Rect body[3] = {{rect.x, rect.y + radius, rect.w, rect.h - 2 * radius},
                            {rect.x + radius, rect.y, rect.w - 2 * radius, radius},
                            {rect.x + radius, rect.y + rect.h - radius, rect.w - 2 * radius, radius}};
        // The bands do not overlap, so a translucent fill is blended once per pixel. For 100x40
        // and radius 10 they are 100x20 in the middle and 80x10 above and below. Without a radius
        // the first band is the whole rectangle.
        for (int i = 0; i < (radius > 0 ? 3 : 1); ++i) {
            SDL_RenderFillRect(renderer, &body[i]);
        }
        if (radius <= 0) {
            return;
        }
        SDL_Texture* disc = Disc(radius * 2, Rgb(color));
        if (!disc) {
            return;
        }
        SDL_SetTextureAlphaMod(disc, Channel(color.a));
        for (int corner = 0; corner < 4; ++corner) {
            int right = corner % 2;
            int bottom = corner / 2;
            // The disc is 2 * radius across, so each quarter is a square of side radius copied at
            // its own size. corner 0 to 3 means top left, top right, bottom left, bottom right.
            SDL_Rect from{right * radius, bottom * radius, radius, radius};
            SDL_Rect to{rect.x + right * (rect.w - radius), rect.y + bottom * (rect.h - radius), radius, radius};
            SDL_RenderCopy(renderer, disc, &from, &to);
        }
    }

    // Tells the shaper the piece's direction and script (the face is shared by every piece in it).
    static void Shape(const FontLibrary::Piece& piece)
    {
        TTF_SetFontDirection(piece.font, piece.direction == TextDirection::RightToLeft ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
        TTF_SetFontScriptName(piece.font, piece.script.c_str());
    }

    static float PieceWidth(const FontLibrary::Piece& piece)
    {
        Shape(piece);
        int width = 0;
        int height = 0;
        TTF_SizeUTF8(piece.font, piece.text.c_str(), &width, &height);
        // Rounded and at least 1, as Text does for a scaled piece, so that measured and drawn
        // lines agree.
        return piece.scale == 1.0f ? static_cast<float>(width)
                                   : static_cast<float>(std::max(1L, std::lround(static_cast<float>(width) * piece.scale)));
    }

    static float PiecesWidth(const std::vector<FontLibrary::Piece>& pieces)
    {
        float width = 0.0f;
        for (const FontLibrary::Piece& piece : pieces) {
            width += PieceWidth(piece);
        }
        return width;
    }

    // Rendered in its colour (tinting while drawing is the software
    // renderer's slowest path); a new colour renders the label again.
    SDL_Texture* Text(std::uint64_t owner, const TextBlock& block, Uint32 rgb)
    {
        if (auto found = texts.find(owner); found != texts.end()) {
            if (found->second.blockId == block.id && found->second.rgb == rgb) {
                found->second.lastUsed = serial;
                return found->second.texture.get();
            }
            // The old texture's bytes leave the total before the entry goes, so the sum holds even
            // if the new label then cannot be made.
            bytes -= found->second.bytes;
            texts.erase(found);
        }
        TTF_Font* font = fonts.Get(block.style);
        int width = static_cast<int>(std::ceil(block.width));
        int height = static_cast<int>(std::ceil(block.height));
        if (!font || width <= 0 || height <= 0) {
            return nullptr;
        }
        SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!target) {
            return nullptr;
        }
        SDL_FillRect(target, nullptr, 0);
        const int fontHeight = TTF_FontHeight(font);
        const int ascent = TTF_FontAscent(font);
        SDL_Color ink{static_cast<Uint8>(rgb >> 16), static_cast<Uint8>(rgb >> 8), static_cast<Uint8>(rgb), 255};
        for (std::size_t i = 0; i < block.lines.size(); ++i) {
            if (block.lines[i].empty()) {
                continue;
            }
            std::vector<FontLibrary::Piece> pieces = fonts.Pieces(block.style, block.lines[i]);
            // Widths stored with the block are used if present; otherwise the pieces are measured.
            float lineWidth = i < block.lineWidths.size() ? block.lineWidths[i] : PiecesWidth(pieces);
            float x = 0.0f;
            if (block.alignment == HorizontalAlignment::Center) {
                x = (block.width - lineWidth) * 0.5f;
            } else if (block.alignment == HorizontalAlignment::Right) {
                x = block.width - lineWidth;
            }
            float top = static_cast<float>(i) * block.lineHeight + (block.lineHeight - static_cast<float>(fontHeight)) * 0.5f;
            for (const FontLibrary::Piece& piece : pieces) {
                // Measuring leaves a shared face set up for the last piece measured, so each piece
                // is shaped again before it is rendered.
                Shape(piece);
                SDL_Surface* rendered = TTF_RenderUTF8_Blended(piece.font, piece.text.c_str(), ink);
                if (!rendered) {
                    continue;
                }
                // Copied, not blended: blending onto a transparent surface would darken the edges.
                SDL_SetSurfaceBlendMode(rendered, SDL_BLENDMODE_NONE);
                if (piece.scale != 1.0f) {
                    // A colour face: kept in its own colours, scaled to the line and centred on it.
                    int w = std::max(1, static_cast<int>(std::lround(static_cast<float>(rendered->w) * piece.scale)));
                    int h = std::max(1, static_cast<int>(std::lround(static_cast<float>(rendered->h) * piece.scale)));
                    SDL_Rect place{static_cast<int>(std::lround(x)), static_cast<int>(std::lround(top + (fontHeight - h) * 0.5f)), w, h};
                    SDL_Surface* converted = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
                    if (converted) {
                        SDL_SetSurfaceBlendMode(converted, SDL_BLENDMODE_NONE);
                        SDL_BlitScaled(converted, nullptr, target, &place);
                        SDL_FreeSurface(converted);
                    }
                    x += static_cast<float>(w);
                } else {
                    // Faces of other heights share the family's baseline.
                    float y = top + static_cast<float>(ascent - TTF_FontAscent(piece.font));
                    SDL_Rect place{static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)), rendered->w, rendered->h};
                    SDL_BlitSurface(rendered, nullptr, target, &place);
                    x += PieceWidth(piece);
                }
                SDL_FreeSurface(rendered);
            }
        }
        ++counters.textsRendered;
        CachedTexture cached = Upload(target);
        cached.blockId = block.id;
        cached.rgb = rgb;
        SDL_Texture* texture = cached.texture.get();
        texts[owner] = std::move(cached);
        return texture;
    }

    void Execute(const DrawList& list, int width, int height)
    {
        SDL_RenderSetClipRect(renderer, nullptr);
        // No clearing when the first thing drawn is an opaque fill over the whole frame.
        bool covered = false;
        if (!list.empty()) {
            const DrawCommand& first = list.front();
            SDL_Rect rect = Snapped(first.rect, -1, -1);
            // The fill must be square-cornered, opaque and not cut by its own clip; otherwise
            // parts of the previous frame could show through.
            covered = first.kind == DrawCommand::Kind::Fill && first.cornerRadius <= 0.0f && first.color.a >= 1.0f &&
                      rect.x <= 0 && rect.y <= 0 && rect.x + rect.w >= width && rect.y + rect.h >= height &&
                      first.clip.x <= 0.0f && first.clip.y <= 0.0f && first.clip.XMax() >= static_cast<float>(width) &&
                      first.clip.YMax() >= static_cast<float>(height);
        }
        if (!covered) {
            SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(renderer, Channel(clear.r), Channel(clear.g), Channel(clear.b), 255);
            SDL_RenderClear(renderer);
        }
        SDL_Rect whole{0, 0, width, height};
        SDL_Rect clip = whole;
        SDL_RenderSetClipRect(renderer, &clip);
        for (const DrawCommand& command : list) {
            SDL_Rect wanted = ClipRect(command.clip);
            // clip mirrors what the renderer has, so the call is made only when the clip changes.
            if (wanted.x != clip.x || wanted.y != clip.y || wanted.w != clip.w || wanted.h != clip.h) {
                clip = wanted;
                SDL_RenderSetClipRect(renderer, &clip);
            }
            const Color& color = command.color;
            switch (command.kind) {
            case DrawCommand::Kind::Fill: {
                if (command.cornerRadius > 0.0f) {
                    RoundedFill(command);
                    break;
                }
                SDL_SetRenderDrawBlendMode(renderer, color.a >= 1.0f ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
                SDL_SetRenderDrawColor(renderer, Channel(color.r), Channel(color.g), Channel(color.b), Channel(color.a));
                SDL_Rect rect = Snapped(command.rect, -1, -1);
                SDL_RenderFillRect(renderer, &rect);
                break;
            }
            case DrawCommand::Kind::Picture:
            case DrawCommand::Kind::Text: {
                bool text = command.kind == DrawCommand::Kind::Text;
                const CachedTexture* picture = text ? nullptr : Picture(command.picture, command.rasterWidth, command.rasterHeight);
                SDL_Texture* texture = text ? Text(command.owner, *command.text, Rgb(color)) : picture ? picture->texture.get() : nullptr;
                // Text that gives no texture draws nothing, and neither does a picture asked at no
                // size.
                if (!texture && !text && command.rasterWidth > 0 && command.rasterHeight > 0) {
                    // A picture that cannot be drawn shows as a tile, not as nothing.
                    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
                    SDL_SetRenderDrawColor(renderer, Channel(kPlaceholder.r), Channel(kPlaceholder.g), Channel(kPlaceholder.b),
                                           Channel(color.a));
                    SDL_Rect rect = Snapped(command.rect, -1, -1);
                    SDL_RenderFillRect(renderer, &rect);
                    break;
                }
                if (!texture) {
                    break;
                }
                // White leaves a picture's colours unchanged, so it does not count as a tint and
                // the faster copy stays possible. Text already has its colour baked in.
                bool tinted = !text && Rgb(color) != 0xFFFFFFu;
                if (text) {
                    SDL_SetTextureColorMod(texture, 255, 255, 255);
                } else {
                    SDL_SetTextureColorMod(texture, Channel(color.r), Channel(color.g), Channel(color.b));
                }
                // Modulation stays on the texture between draws, and one picture may serve several
                // commands, so colour and alpha are set each time.
                SDL_SetTextureAlphaMod(texture, Channel(color.a));
                SDL_Rect rect = Snapped(command.rect, command.rasterWidth, command.rasterHeight);
                if (picture) {
                    CopyPicture(*picture, rect, command.rasterWidth, command.rasterHeight, tinted || color.a < 1.0f);
                } else {
                    SDL_RenderCopy(renderer, texture, nullptr, &rect);
                }
                break;
            }
            }
        }
        SDL_RenderSetClipRect(renderer, nullptr);
    }

    void Evict()
    {
        if (bytes <= kTextureBudget) {
            return;
        }
        struct Entry {
            unsigned long long lastUsed;
            bool text;
            std::tuple<std::string, int, int> pictureKey;
            std::uint64_t textKey;
        };
        std::vector<Entry> entries;
        for (auto& [key, cached] : pictures) {
            // Textures of the current pass are kept even when they alone exceed the budget.
            if (cached.lastUsed < serial) {
                entries.push_back({cached.lastUsed, false, key, 0});
            }
        }
        for (auto& [key, cached] : texts) {
            if (cached.lastUsed < serial) {
                entries.push_back({cached.lastUsed, true, {}, key});
            }
        }
        std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.lastUsed < b.lastUsed; });
        for (auto& entry : entries) {
            // Goes down to three quarters, 96 of 128 MiB, so that the next few textures do not
            // trigger another round at once.
            if (bytes <= kTextureBudget * 3 / 4) {
                break;
            }
            auto drop = [this](auto& map, auto found) {
                bytes -= found->second.bytes;
                map.erase(found);
            };
            if (entry.text) {
                drop(texts, texts.find(entry.textKey));
            } else {
                drop(pictures, pictures.find(entry.pictureKey));
            }
        }
    }
};

// The renderer must outlive this object, whose textures belong to it.
SdlDrawing::SdlDrawing(SDL_Renderer* renderer, std::string pictureCacheFolder)
    : impl(std::make_unique<Impl>(renderer, std::move(pictureCacheFolder)))
{
}

SdlDrawing::~SdlDrawing() = default;

const SdlDrawing::Counters& SdlDrawing::Count() const { return impl->counters; }

void SdlDrawing::SetClearColor(Color color) { impl->clear = color; }

float SdlDrawing::Width(const TextStyle& style, std::string_view text)
{
    if (text.empty()) {
        return 0.0f;
    }
    TTF_Font* font = impl->fonts.Get(style);
    if (!font) {
        // Without a font the width is guessed from the byte count: 10 bytes at 20 pixels give 100.
        return static_cast<float>(text.size()) * static_cast<float>(style.pixelSize) * 0.5f;
    }
    return Impl::PiecesWidth(impl->fonts.Pieces(style, text));
}

float SdlDrawing::LineHeight(const TextStyle& style)
{
    TTF_Font* font = impl->fonts.Get(style);
    // Falls back to 1.25 times the pixel size, so 20 gives 25.
    return font ? static_cast<float>(TTF_FontLineSkip(font)) : static_cast<float>(style.pixelSize) * 1.25f;
}

// The serial is raised first so that everything this frame touches is marked as current, and
// eviction comes last, after the frame has been presented.
void SdlDrawing::Draw(const DrawList& list, int width, int height)
{
    ++impl->serial;
    impl->Execute(list, width, height);
    SDL_RenderPresent(impl->renderer);
    impl->last = list;
    ++impl->counters.framesDrawn;
    impl->Evict();
}

// Repeats the last list at the renderer's present output size without presenting it. Before the
// first Draw that list is empty, and only the clear colour is painted. Evict is not run here, so
// textures made meanwhile are weighed at the next Draw.
void SdlDrawing::Redraw()
{
    int width = 0;
    int height = 0;
    SDL_GetRendererOutputSize(impl->renderer, &width, &height);
    ++impl->serial;
    impl->Execute(impl->last, width, height);
}

std::optional<Vec2> SdlDrawing::PictureSize(const std::string& file)
{
    return impl->NaturalSize(file);
}

// Starting sets the rectangle before input begins, so an on-screen keyboard can take it into
// account. The listener runs last, after SDL and textInput are up to date, and hears of every
// call, even one that changes nothing.
void SdlDrawing::SetTextInput(bool active, const Rect& area, TextKind kind)
{
    if (active) {
        SDL_Rect rect{static_cast<int>(area.x), static_cast<int>(area.y), static_cast<int>(area.width), static_cast<int>(area.height)};
        SDL_SetTextInputRect(&rect);
        SDL_StartTextInput();
    } else {
        SDL_StopTextInput();
    }
    impl->textInput = active;
    if (impl->textInputListener) {
        impl->textInputListener(active ? TextInputChange::Started : TextInputChange::Ended, area, kind == TextKind::Digits);
    }
}

void SdlDrawing::MoveTextInput(const Rect& area)
{
    if (!impl->textInput) {
        return;
    }
    SDL_Rect rect{static_cast<int>(area.x), static_cast<int>(area.y), static_cast<int>(area.width), static_cast<int>(area.height)};
    SDL_SetTextInputRect(&rect);
    if (impl->textInputListener) {
        // digits is false here whatever the kind of field; the value given with Started is the one
        // that tells.
        impl->textInputListener(TextInputChange::Moved, area, false);
    }
}

// Replaces the previous listener; an empty function turns notices off. A field already active is
// not reported to a new listener.
void SdlDrawing::OnTextInput(std::function<void(TextInputChange change, const Rect& area, bool digits)> listener)
{
    impl->textInputListener = std::move(listener);
}

// Returns false for an empty output, a failed surface, or a failed read or save. Pixels are read
// straight after drawing and before any present, as presenting may invalidate the back buffer.
bool SdlDrawing::SaveScreenshot(const std::string& file)
{
    int width = 0;
    int height = 0;
    SDL_GetRendererOutputSize(impl->renderer, &width, &height);
    if (width <= 0 || height <= 0) {
        return false;
    }
    // Drawn again without showing, as the shown frame's buffer may be gone.
    ++impl->serial;
    impl->Execute(impl->last, width, height);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) {
        return false;
    }
    bool saved = SDL_RenderReadPixels(impl->renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, surface->pixels, surface->pitch) == 0 &&
                 IMG_SavePNG(surface, file.c_str()) == 0;
    if (!saved) {
        Log::Error("Cannot save the screenshot " + file + ": " + SDL_GetError());
    }
    SDL_FreeSurface(surface);
    return saved;
}

}  // namespace Platform
