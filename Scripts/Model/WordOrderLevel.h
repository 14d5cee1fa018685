// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Scripts/Model/TilesLevel.h"

// A picture and a short sentence's words ("tiles": ["The", "cat", "sits."]).
class WordOrderLevel : public TilesLevel {
public:
    WordOrderLevel(int chapter, int number, const Platform::Json& json, int progress);
    std::string Joiner() const override { return " "; }
};
