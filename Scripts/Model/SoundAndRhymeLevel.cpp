// SPDX-License-Identifier: GPL-3.0-or-later
#include "Scripts/Model/SoundAndRhymeLevel.h"

#include "Platform/Core/Log.h"
#include "Platform/Json/Json.h"
#include "Scripts/Model/ChaptersFileKeys.h"

#include <fmt/format.h>

SoundAndRhymeLevel::SoundAndRhymeLevel(int chapter, int number, const Platform::Json& json, int progress)
    : Level(chapter, number, LevelType::SoundAndRhyme, json, progress)
{
    Build();
}

void SoundAndRhymeLevel::LoadJson()
{
    if (auto value = ReadText(ChaptersFileKeys::JSON_LEVEL_TASK_KEY)) {
        if (*value == "rhyme") {
            task = Task::Rhyme;
        } else if (*value != "start") {
            Platform::Log::Error(fmt::format("Level number {0} of type {1}: the task \"{2}\" is neither \"start\" nor \"rhyme\"; it is read as \"start\". Json: {3}",
                                             Number(), LevelTypeName(Type()), *value, Platform::JsonExcerpt(Description())));
        }
    }
    word = ReadText(ChaptersFileKeys::JSON_LEVEL_WORD_KEY);
    imagesPaths = ReadNumbered(ChaptersFileKeys::JSON_LEVEL_IMAGE_PREFIX_KEY);
    for (std::size_t k = 1; k <= imagesPaths.size(); ++k) {
        names.push_back(ReadText(ChaptersFileKeys::JSON_LEVEL_NAME_PREFIX_KEY + std::to_string(k)).value_or(std::string()));
    }
}
