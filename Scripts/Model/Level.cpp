#include "Scripts/Model/Level.h"

#include "Platform/Core/Log.h"
#include "Scripts/Commons/Constants.h"

#include <fmt/format.h>

Level::Level(int chapter, int number, LevelType type, Platform::Json json, int progress)
    : json(std::move(json)), chapter(chapter), number(number), type(type), progress(progress)
{
}

void Level::Build()
{
    imagePath = ReadText(Constants::JSON_LEVEL_IMAGE_KEY);
    LoadJson();
}

void Level::LogMissingJsonKey(const std::string& key) const
{
    Platform::Log::Error(fmt::format("Level number {0} of type {1} does not contain the json key \"{2}\". Json: {3}", number,
                                     LevelTypeName(type), key, Platform::JsonCompactText(json)));
}

std::optional<std::string> Level::ReadText(const std::string& key) const
{
    auto text = Platform::JsonMemberText(json, key);
    if (!text) {
        LogMissingJsonKey(key);
    }
    return text;
}

std::vector<std::string> Level::ReadNumbered(const std::string& prefix) const
{
    std::vector<std::string> values;
    for (int k = 1;; ++k) {
        auto text = Platform::JsonMemberText(json, prefix + std::to_string(k));
        if (!text) {
            return values;
        }
        values.push_back(std::move(*text));
    }
}
