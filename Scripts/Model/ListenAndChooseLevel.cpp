// SPDX-License-Identifier: GPL-3.0-or-later
#include "Scripts/Model/ListenAndChooseLevel.h"

#include "Scripts/Model/ChaptersFileKeys.h"

ListenAndChooseLevel::ListenAndChooseLevel(int chapter, int number, const Platform::Json& json, int progress)
    : Level(chapter, number, LevelType::ListenAndChoose, json, progress)
{
    Build();
}

void ListenAndChooseLevel::LoadJson()
{
    say = ReadText(ChaptersFileKeys::JSON_LEVEL_SAY_KEY);
    imagesPaths = ReadNumbered(ChaptersFileKeys::JSON_LEVEL_IMAGE_PREFIX_KEY);
    if (imagesPaths.empty()) {
        responses = ReadNumbered(ChaptersFileKeys::JSON_LEVEL_RESPONSE_PREFIX_KEY);
    }
}
