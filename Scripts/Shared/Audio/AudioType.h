// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/Core/FieldDeclarations.h"

#include <array>
#include <string_view>
#include <utility>

namespace Shared::Audio {

// Music or a short effect.
enum class AudioType { BGM = 0, SFX = 1 };

}  // namespace Shared::Audio

// Stands outside Shared::Audio because a template may be specialised only from a namespace that
// encloses it.
template <>
struct Platform::EnumNames<Shared::Audio::AudioType> {
    // A new enumerator needs its own pair here and a larger array size.
    static constexpr std::array<std::pair<std::string_view, Shared::Audio::AudioType>, 2> names{
        {{"BGM", Shared::Audio::AudioType::BGM}, {"SFX", Shared::Audio::AudioType::SFX}}};
};
