// SPDX-License-Identifier: GPL-3.0-or-later
#include "Scripts/Model/TextSelectionLevel.h"

#include "Scripts/Model/ChaptersFileKeys.h"

TextSelectionLevel::TextSelectionLevel(int chapter, int number, const Platform::Json& json, int progress)
    : Level(chapter, number, LevelType::TextSelection, json, progress)
{
    Build();
}

void TextSelectionLevel::LoadJson() { responses = ReadNumbered(ChaptersFileKeys::JSON_LEVEL_RESPONSE_PREFIX_KEY); }
