// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/Sdl/PngImage.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

namespace Platform {

// Decodes a picture file with SDL_image, converts it to ARGB8888 and keeps the pixels as packed
// 32-bit words, which At turns back into colours; a file that cannot be decoded or converted gives
// nullopt.
std::optional<PngImage> PngImage::Load(const std::string& file)
{
    SDL_Surface* loaded = IMG_Load(file.c_str());
    if (!loaded) {
        return std::nullopt;
    }
    SDL_Surface* surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (!surface) {
        return std::nullopt;
    }
    PngImage image;
    image.width = surface->w;
    image.height = surface->h;
    image.pixels.resize(static_cast<std::size_t>(surface->w) * static_cast<std::size_t>(surface->h));
    SDL_LockSurface(surface);
    for (int y = 0; y < surface->h; ++y) {
        // Copied row by row because the surface's pitch may include padding, while image.pixels
        // has none.
        std::memcpy(&image.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(surface->w)],
                    static_cast<const char*>(surface->pixels) + static_cast<std::ptrdiff_t>(y) * surface->pitch,
                    static_cast<std::size_t>(surface->w) * 4u);
    }
    SDL_UnlockSurface(surface);
    SDL_FreeSurface(surface);
    return image;
}

Color PngImage::At(int x, int y) const
{
    if (x < 0 || y < 0 || x >= width || y >= height) {
        return {0.0f, 0.0f, 0.0f, 0.0f};
    }
    std::uint32_t pixel = pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
    // Takes one byte out of the word: 0x80FF0000 gives red 1, green and blue 0, and alpha 128 /
    // 255, about 0.5.
    auto channel = [pixel](int shift) { return static_cast<float>((pixel >> shift) & 0xFFu) / 255.0f; };
    return {channel(16), channel(8), channel(0), channel(24)};
}

}  // namespace Platform
