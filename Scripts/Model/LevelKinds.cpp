// SPDX-License-Identifier: GPL-3.0-or-later
#include "Scripts/Model/LevelKinds.h"

#include "Platform/Json/Json.h"
#include "Scripts/Localizations/LocalizationTerms.h"
#include "Scripts/Model/BuildWordLevel.h"
#include "Scripts/Model/ImageSelectionLevel.h"
#include "Scripts/Model/ListenAndChooseLevel.h"
#include "Scripts/Model/QuestionsLevel.h"
#include "Scripts/Model/SoundAndRhymeLevel.h"
#include "Scripts/Model/TextSelectionLevel.h"
#include "Scripts/Model/WordOrderLevel.h"

#include <array>

namespace {

// Gives the constructors of all kinds one function signature, so that the table can hold plain
// pointers to them. A kind used here needs a public constructor taking these four arguments in
// this order.
template <class Kind>
std::shared_ptr<Level> Make(int chapter, int number, const Platform::Json& json, int progress)
{
    return std::make_shared<Kind>(chapter, number, json, progress);
}

// A new kind needs a row here and a larger array size: too many rows do not compile, but too few
// leave zeroed rows with a null `build`. Row order is what All() shows and IndexOf() counts, so
// inserting a row shifts the positions after it.
constexpr std::array<LevelKind, 7> KINDS{{
    {LevelType::ImageSelection, "ImageSelection", &Make<ImageSelectionLevel>, LevelScoring::WrongTouchCostsAStar,
     LocalizationTerms::PROGRESS_KIND_PICTURES, false},
    {LevelType::TextSelection, "TextSelection", &Make<TextSelectionLevel>, LevelScoring::WrongTouchCostsAStar,
     LocalizationTerms::PROGRESS_KIND_WORDS, false},
    {LevelType::Questions, "Questions", &Make<QuestionsLevel>, LevelScoring::RightAnswerEarnsAStar,
     LocalizationTerms::PROGRESS_KIND_STORIES, false},
    {LevelType::ListenAndChoose, "ListenAndChoose", &Make<ListenAndChooseLevel>, LevelScoring::WrongTouchCostsAStar,
     LocalizationTerms::PROGRESS_KIND_LISTEN, true},
    {LevelType::SoundAndRhyme, "SoundAndRhyme", &Make<SoundAndRhymeLevel>, LevelScoring::WrongTouchCostsAStar,
     LocalizationTerms::PROGRESS_KIND_SOUNDS, false},
    {LevelType::BuildWord, "BuildWord", &Make<BuildWordLevel>, LevelScoring::WrongTileCostsAStar,
     LocalizationTerms::PROGRESS_KIND_BUILD_WORD, false},
    {LevelType::WordOrder, "WordOrder", &Make<WordOrderLevel>, LevelScoring::WrongTileCostsAStar,
     LocalizationTerms::PROGRESS_KIND_WORD_ORDER, false},
}};

}  // namespace

// The span views a table that lives as long as the program, so it may be kept.
std::span<const LevelKind> LevelKinds::All() { return KINDS; }

std::optional<std::size_t> LevelKinds::IndexOf(LevelType type)
{
    for (std::size_t i = 0; i < KINDS.size(); ++i) {
        if (KINDS[i].type == type) {
            return i;
        }
    }
    return std::nullopt;
}

const LevelKind* LevelKinds::Find(LevelType type)
{
    auto index = IndexOf(type);
    // Points into the table itself: the caller owns nothing, and the pointer stays valid.
    return index ? &KINDS[*index] : nullptr;
}

const LevelKind* LevelKinds::FindNumber(long long number)
{
    for (const LevelKind& kind : KINDS) {
        // The row's type is widened for the comparison; casting the file's number down instead
        // could let a huge value match a real kind.
        if (static_cast<long long>(kind.type) == number) {
            return &kind;
        }
    }
    return nullptr;
}

std::string LevelTypeName(LevelType type)
{
    const LevelKind* kind = LevelKinds::Find(type);
    // A type without a row is written as its number, so log messages can still identify it.
    return kind ? std::string(kind->name) : std::to_string(static_cast<std::int32_t>(type));
}
