// SPDX-License-Identifier: GPL-3.0-or-later
#include "Scripts/Model/TilesLevel.h"

#include "Platform/Core/Log.h"
#include "Platform/Json/Json.h"
#include "Scripts/Model/ChaptersFileKeys.h"

#include <fmt/format.h>

TilesLevel::TilesLevel(int chapter, int number, LevelType type, const Platform::Json& json, int progress, std::string answerKey)
    : Level(chapter, number, type, json, progress), answerKey(std::move(answerKey))
{
}

void TilesLevel::LoadJson()
{
    answer = ReadText(answerKey);
    const Platform::Json& json = Description();
    if (!Platform::JsonHasMember(json, ChaptersFileKeys::JSON_LEVEL_TILES_KEY)) {
        LogMissingJsonKey(ChaptersFileKeys::JSON_LEVEL_TILES_KEY);
        return;
    }
    const Platform::Json& list = json.at(ChaptersFileKeys::JSON_LEVEL_TILES_KEY);
    if (!list.is_array()) {
        Platform::Log::Error(fmt::format("Level number {0} of type {1}: \"tiles\" is not a list; it is read as none. Json: {2}", Number(),
                                         LevelTypeName(Type()), Platform::JsonExcerpt(json)));
        return;
    }
    for (const Platform::Json& tile : list) {
        // An empty tile could never be seen nor touched in its place.
        if (tile.is_null() || (tile.is_string() && tile.get<std::string>().empty())) {
            Platform::Log::Error(fmt::format("Level number {0} of type {1}: an empty tile is left out. Json: {2}", Number(),
                                             LevelTypeName(Type()), Platform::JsonExcerpt(json)));
            continue;
        }
        tiles.push_back(Platform::JsonValueText(tile));
    }
}
