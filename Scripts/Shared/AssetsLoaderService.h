// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/Core/Behaviour.h"
#include "Platform/Resources/Resources.h"

#include <optional>
#include <string>
#include <type_traits>

// The one service through which screens load what the app ships: text files
// and pictures by path without extension. It caches nothing; a miss gives
// none and is neither logged nor raised, callers decide.
class AssetsLoaderService : public Platform::Behaviour {
public:
    // The single live instance (null before one is created).
    static Platform::Ref<AssetsLoaderService> Instance;

    template <class T>
    std::optional<T> LoadFromResources(const std::string& assetPath) const
    {
        if constexpr (std::is_same_v<T, Platform::TextResource>) {
            auto text = Platform::Resources::LoadText(assetPath);
            return text ? std::optional<T>(T{std::move(*text)}) : std::nullopt;
        } else {
            static_assert(std::is_same_v<T, Platform::PictureResource>, "text files and pictures only");
            auto file = Platform::Resources::FindPicture(assetPath);
            return file ? std::optional<T>(T{assetPath, std::move(*file)}) : std::nullopt;
        }
    }

protected:
    void OnCreated() override;
};
