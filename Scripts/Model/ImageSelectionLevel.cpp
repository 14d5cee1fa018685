// SPDX-License-Identifier: GPL-3.0-or-later
#include "Scripts/Model/ImageSelectionLevel.h"

#include "Scripts/Model/ChaptersFileKeys.h"

// Reads a text and its numbered pictures; Build is called here, where virtual calls already reach
// this class's LoadJson.
ImageSelectionLevel::ImageSelectionLevel(int chapter, int number, const Platform::Json& json, int progress)
    : Level(chapter, number, LevelType::ImageSelection, json, progress)
{
    Build();
}

void ImageSelectionLevel::LoadJson()
{
    // A missing story is logged and becomes empty text.
    story = ReadText(ChaptersFileKeys::JSON_LEVEL_STORY_KEY).value_or("");
    imagesPaths = ReadNumbered(ChaptersFileKeys::JSON_LEVEL_IMAGE_PREFIX_KEY);
}
