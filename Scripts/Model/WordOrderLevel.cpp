// SPDX-License-Identifier: GPL-3.0-or-later
#include "Scripts/Model/WordOrderLevel.h"

#include "Scripts/Model/ChaptersFileKeys.h"

// Passes the sentence key to the tiles base, then calls Build once that base has been constructed.
WordOrderLevel::WordOrderLevel(int chapter, int number, const Platform::Json& json, int progress)
    : TilesLevel(chapter, number, LevelType::WordOrder, json, progress, ChaptersFileKeys::JSON_LEVEL_SENTENCE_KEY)
{
    Build();
}
