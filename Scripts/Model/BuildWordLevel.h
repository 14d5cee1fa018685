// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Scripts/Model/TilesLevel.h"

// A picture and its word's letters, syllables or graphemes ("tiles": ["c", "a", "t"]).
class BuildWordLevel : public TilesLevel {
public:
    BuildWordLevel(int chapter, int number, const Platform::Json& json, int progress);
    std::string Joiner() const override { return ""; }
};
