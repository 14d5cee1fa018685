// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/Core/FieldDeclarations.h"
#include "Scripts/Model/GameMode.h"

#include <string>

// The picture that stands for one collection (a resource path without extension).
class GameModePictureOption {
public:
    static void Describe(Platform::FieldList<GameModePictureOption>& fields);

    ::GameMode GameMode() const { return gameMode; }
    const std::string& Picture() const { return picture; }

private:
    ::GameMode gameMode = ::GameMode::BasicPrimer;
    std::string picture;
};
