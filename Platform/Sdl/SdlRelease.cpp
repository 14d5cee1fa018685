// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/Sdl/SdlRelease.h"

#include <SDL.h>
#include <SDL_mixer.h>

namespace Platform {

// Hands each handle to its own library's free call; the owning pointers skip this when null.
void SdlRelease::operator()(SDL_Texture* texture) const noexcept { SDL_DestroyTexture(texture); }

void SdlRelease::operator()(Mix_Chunk* chunk) const noexcept { Mix_FreeChunk(chunk); }

}  // namespace Platform
