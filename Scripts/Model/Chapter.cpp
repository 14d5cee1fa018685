// SPDX-License-Identifier: GPL-3.0-or-later
#include "Scripts/Model/Chapter.h"

#include "Platform/Core/Log.h"
#include "Platform/Json/Json.h"
#include "Scripts/Model/ChaptersFileKeys.h"
#include "Scripts/Model/LevelKinds.h"

#include <fmt/format.h>

// Turns one chapter's JSON list into levels through the kinds table, and later puts new star
// counts on them. The list of levels is filled once, during construction; afterwards only the
// stars change. A level's number is its place in the JSON counted from 1, while `levels` closes
// the gaps left by skipped entries. So stars are looked up by Number(), and the following level is
// found by position in `levels`.
Chapter::Chapter(int number, Platform::Json levelsArray, const ChapterProgress& progress)
    : levelsArray(std::make_shared<const Platform::Json>(std::move(levelsArray))), number(number)
{
    // In this body the name `levelsArray` means the parameter, which has already been moved from;
    // BuildLevels reads the member.
    BuildLevels(progress);
}

void Chapter::BuildLevels(const ChapterProgress& progress)
{
    if (!levelsArray->is_array()) {
        Platform::Log::Error(fmt::format("Chapter number {0} is not a list of levels; it is shown empty. Json: {1}", number,
                                         Platform::JsonExcerpt(*levelsArray)));
        return;
    }
    for (std::size_t i = 0; i < levelsArray->size(); ++i) {
        // Taken from the position in the file, not from levels.size(): if the second of three
        // entries fails, the levels are numbered 1 and 3, and saved stars still land on the right
        // one.
        int levelNumber = static_cast<int>(i) + 1;
        auto found = progress.find(levelNumber);
        int stars = found == progress.end() ? 0 : found->second;
        if (auto level = BuildLevel((*levelsArray)[i], levelNumber, stars)) {
            levels.push_back(std::move(level));
        }
    }
}

std::shared_ptr<Level> Chapter::BuildLevel(const Platform::Json& json, int levelNumber, int stars) const
{
    const std::string& typeKey = ChaptersFileKeys::JSON_LEVEL_TYPE_KEY;
    if (!Platform::JsonHasMember(json, typeKey)) {
        Platform::Log::Error(fmt::format("Chapter number {0}, Level number {1} does not contain the json key \"{2}\". Json: {3}",
                                         number, levelNumber, typeKey, Platform::JsonExcerpt(json)));
        return nullptr;
    }
    // A type that is not a whole number is reported like one out of range.
    auto type = Platform::JsonValueInteger(json[typeKey]);
    if (const LevelKind* kind = type ? LevelKinds::FindNumber(*type) : nullptr) {
        return kind->build(number, levelNumber, json, stars);
    }
    const Platform::Json& typeValue = json[typeKey];
    // A whole number is shown as such, a text without its JSON form, and anything else as JSON;
    // the last two are cut short so that a huge value cannot flood the log.
    std::string shown = type                   ? std::to_string(*type)
                        : typeValue.is_string() ? Platform::TextExcerpt(typeValue.get_ref<const std::string&>(), 80)
                                                : Platform::JsonExcerpt(typeValue, 80);
    Platform::Log::Error(fmt::format("Chapter number {0}, Level number {1} type not supported. Type: {2}. Json: {3}", number,
                                     levelNumber, shown, Platform::JsonExcerpt(json)));
    return nullptr;
}

void Chapter::RefreshProgress(const ChapterProgress& progress)
{
    for (auto& level : levels) {
        auto found = progress.find(level->Number());
        // A level without an entry keeps the stars it has, unlike in SetProgress.
        if (found != progress.end()) {
            level->RefreshProgress(found->second);
        }
    }
}

void Chapter::SetProgress(const ChapterProgress& progress)
{
    for (auto& level : levels) {
        auto found = progress.find(level->Number());
        level->RefreshProgress(found == progress.end() ? 0 : found->second);
    }
}

std::shared_ptr<Level> Chapter::GetNextLevel(const Level& level) const
{
    for (std::size_t i = 0; i < levels.size(); ++i) {
        // Compared by address, so a level of another Chapter object gives null even when its
        // number matches.
        if (levels[i].get() == &level) {
            return i + 1 < levels.size() ? levels[i + 1] : nullptr;
        }
    }
    return nullptr;
}
