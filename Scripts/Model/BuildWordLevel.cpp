// SPDX-License-Identifier: GPL-3.0-or-later
#include "Scripts/Model/BuildWordLevel.h"

#include "Scripts/Model/ChaptersFileKeys.h"

// Hands the tiles base its type and text key, then starts the reading once that base is
// constructed.
BuildWordLevel::BuildWordLevel(int chapter, int number, const Platform::Json& json, int progress)
    : TilesLevel(chapter, number, LevelType::BuildWord, json, progress, ChaptersFileKeys::JSON_LEVEL_WORD_KEY)
{
    Build();
}
