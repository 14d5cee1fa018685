/*
 * Tallies how often the first option is strictly the longest, and finds picture levels whose card
 * picture is also an option. A caller passes levels one at a time to Add, which sorts them by
 * concrete type into two pairs of counters, and then reads the share or its description.
 * CardPictureAmongOptions keeps no state and looks at a single level.
 */
#include "tests/Scripts/Content/ContentGuards.h"

#include "Scripts/Model/ImageSelectionLevel.h"
#include "Scripts/Model/QuestionsLevel.h"
#include "Scripts/Model/TextSelectionLevel.h"

#include <fmt/format.h>

#include <algorithm>

namespace ContentGuards {

std::size_t CodePoints(std::string_view text)
{
    // Every byte but the continuation bytes (10xxxxxx) starts a code point.
    return static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char byte) { return (static_cast<unsigned char>(byte) & 0xC0) != 0x80; }));
}

bool RightAnswerIsLongest(const std::vector<std::string>& options)
{
    // A lone option has no rival, and all_of over an empty range would answer true; front() on an
    // empty list is undefined.
    if (options.size() < 2) {
        return false;
    }
    const std::size_t right = CodePoints(options.front());
    return std::all_of(options.begin() + 1, options.end(), [&](const std::string& other) { return CodePoints(other) < right; });
}

void LongestShare::Add(const Level& level)
{
    if (auto* text = dynamic_cast<const TextSelectionLevel*>(&level)) {
        ++textLevels;
        textLongest += RightAnswerIsLongest(text->Responses()) ? 1 : 0;
    } else if (auto* questionsLevel = dynamic_cast<const QuestionsLevel*>(&level)) {
        // Each question is an item of its own, so one level can add several.
        for (auto& question : questionsLevel->Questions()) {
            ++questions;
            questionsLongest += RightAnswerIsLongest(question.Responses()) ? 1 : 0;
        }
    }
}

std::string LongestShare::Describe() const
{
    return fmt::format("{}/{} = {:.0f} % (text selection {}/{}, questions {}/{})", Longest(), Items(), Share() * 100, textLongest,
                       textLevels, questionsLongest, questions);
}

std::optional<std::string> CardPictureAmongOptions(const Level& level)
{
    auto* image = dynamic_cast<const ImageSelectionLevel*>(&level);
    if (!image || !level.ImagePath()) {
        return std::nullopt;
    }
    const auto& options = image->ImagesPaths();
    auto found = std::find(options.begin(), options.end(), *level.ImagePath());
    if (found == options.end()) {
        return std::nullopt;
    }
    // The position is counted from one: offset 2 among three options reads "option 3 of 3".
    return fmt::format("card picture \"{}\" is option {} of {}", *found, found - options.begin() + 1, options.size());
}

}  // namespace ContentGuards
