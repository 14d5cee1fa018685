// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/Core/FieldDeclarations.h"
#include "Scripts/Model/GameMode.h"

#include <string>
#include <vector>

// The kid pictures of one collection for the finish card, from the poorest
// result to the best (resource paths without extension).
class GameModeKidOption {
public:
    static void Describe(Platform::FieldList<GameModeKidOption>& fields);

    ::GameMode GameMode() const { return gameMode; }
    const std::vector<std::string>& KidImages() const { return kidImages; }

private:
    ::GameMode gameMode = ::GameMode::BasicPrimer;
    std::vector<std::string> kidImages;
};
