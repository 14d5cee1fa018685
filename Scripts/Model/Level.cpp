// SPDX-License-Identifier: GPL-3.0-or-later
#include "Scripts/Model/Level.h"

#include "Platform/Core/Log.h"
#include "Platform/Json/Json.h"
#include "Scripts/Model/ChaptersFileKeys.h"
#include "Scripts/Model/LevelAttempt.h"
#include "Scripts/Model/LevelKinds.h"

#include <fmt/format.h>

#include <algorithm>

// Holds what the kinds of level share: reading members from the JSON, logging what is absent, and
// keeping stars within what the level can give. Construction takes two steps. This constructor
// only stores its arguments, and the kind's constructor then calls Build, which fills the fields.
// Until Build has run, `progress` is the raw saved value.
Level::Level(int chapter, int number, LevelType type, const Platform::Json& json, int progress)
    : json(std::make_shared<const Platform::Json>(json)), chapter(chapter), number(number), type(type), progress(progress)
{
}

// Cannot be called from Level's own constructor: LoadJson and GetAmountStars are pure virtual
// there, and the kind's fields do not exist yet.
void Level::Build()
{
    imagePath = ReadText(ChaptersFileKeys::JSON_LEVEL_IMAGE_KEY);
    LoadJson();
    // Must follow LoadJson, because the most stars may depend on what it read. Before that an
    // image selection has no pictures, and every saved star would be cut to 0.
    progress = InRange(progress);
}

LevelScoring Level::Scoring() const
{
    const LevelKind* kind = LevelKinds::Find(type);
    return kind ? kind->scoring : LevelScoring::WrongTouchCostsAStar;
}

int Level::MostStarsOf(std::size_t items) const { return LevelAttempt::MostStars(Scoring(), static_cast<int>(items)); }

void Level::RefreshProgress(int value) { progress = InRange(value); }

int Level::InRange(int stars) const
{
    // Saved stars come from outside: a damaged or hand-edited save, or content
    // that lost options since. Show no more than the level can give.
    int most = std::max(0, GetAmountStars());
    // With three pictures the most is 2, so a saved 5 is shown as 2 and a saved -1 as 0. The lower
    // limit on `most` matters for a selection without options, whose -1 would give clamp an upper
    // bound below its lower one.
    int shown = std::clamp(stars, 0, most);
    if (shown != stars) {
        Platform::Log::Warning(fmt::format("Chapter number {0}, Level number {1}: the saved stars {2} are outside 0 to {3}; {4} are shown",
                                           chapter, number, stars, most, shown));
    }
    return shown;
}

void Level::LogMissingJsonKey(const std::string& key) const
{
    Platform::Log::Error(fmt::format("Level number {0} of type {1} does not contain the json key \"{2}\". Json: {3}", number,
                                     LevelTypeName(type), key, Platform::JsonExcerpt(*json)));
}

void Level::LogNullJsonKey(const std::string& key) const
{
    Platform::Log::Error(fmt::format("Level number {0} of type {1} has null for the json key \"{2}\"; it is read as absent. Json: {3}",
                                     number, LevelTypeName(type), key, Platform::JsonExcerpt(*json)));
}

std::optional<std::string> Level::TextOf(const Platform::Json& object, const std::string& key) const
{
    if (!Platform::JsonHasMember(object, key)) {
        return std::nullopt;
    }
    const Platform::Json& value = object.at(key);
    if (value.is_null()) {
        // Otherwise it would read as the text "null": a picture named so, or one more option.
        LogNullJsonKey(key);
        return std::nullopt;
    }
    return Platform::JsonValueText(value);
}

std::optional<std::string> Level::ReadText(const std::string& key) const
{
    // Absence is logged here and null in TextOf, so either case gives a single message.
    if (!Platform::JsonHasMember(*json, key)) {
        LogMissingJsonKey(key);
        return std::nullopt;
    }
    return TextOf(*json, key);
}

// Absence is the normal end of the list, so it goes through TextOf, which does not log it. With
// image1, image2 and image4 the result has two entries.
std::vector<std::string> Level::ReadNumbered(const std::string& prefix) const
{
    std::vector<std::string> values;
    for (int k = 1;; ++k) {
        auto text = TextOf(*json, prefix + std::to_string(k));
        if (!text) {
            return values;
        }
        values.push_back(std::move(*text));
    }
}
