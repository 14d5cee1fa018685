// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>

struct SDL_Texture;
struct Mix_Chunk;

namespace Platform {

// Gives an SDL handle back to its library: the deleter of the owning
// pointers below, so that no texture or sound chunk is ever freed by hand.
// A texture must go before its renderer, a chunk before the mixer closes.
struct SdlRelease {
    void operator()(SDL_Texture* texture) const noexcept;
    void operator()(Mix_Chunk* chunk) const noexcept;
};

using OwnedTexture = std::unique_ptr<SDL_Texture, SdlRelease>;
using OwnedChunk = std::unique_ptr<Mix_Chunk, SdlRelease>;

}  // namespace Platform
