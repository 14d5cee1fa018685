// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/Json/JsonFwd.h"
#include "Scripts/Model/LevelScoring.h"
#include "Scripts/Model/LevelType.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <string_view>

class Level;

// One kind of level: everything the game knows of a kind but its panel.
struct LevelKind {
    // Its number: the "type" of a level in the chapters file.
    LevelType type;
    // In logs and content reports.
    std::string_view name;
    // Builds a level of the kind from its object of the chapters file; a
    // member that is missing is logged and leaves its field empty.
    std::shared_ptr<Level> (*build)(int chapter, int number, const Platform::Json& json, int progress);
    LevelScoring scoring;
    // Term key of the kind's name on the parents' pages ("Pictures").
    std::string_view label;
    // Whether a level of the kind cannot be played without a voice (what
    // it asks is only heard): where none can speak, it stays closed.
    bool needsVoice = false;
};

// The table of the kinds, the one list of them: every part of the game that
// goes through the kinds (building chapters, the parents' figures, the
// history a readers file brings, the level panels) reads it.
class LevelKinds {
public:
    LevelKinds() = delete;

    // In the order the parents' pages list them.
    static std::span<const LevelKind> All();
    // The row of a kind, or null for a number no kind has (a file's "type",
    // a history row of a newer game).
    static const LevelKind* Find(LevelType type);
    static const LevelKind* FindNumber(long long number);
    // The position of a kind's row in All().
    static std::optional<std::size_t> IndexOf(LevelType type);
};
