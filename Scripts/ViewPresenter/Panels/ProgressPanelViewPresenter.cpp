// SPDX-License-Identifier: GPL-3.0-or-later
#include "Scripts/Commons/ReadingHistory.h"
#include "Scripts/ViewPresenter/Panels/ProgressPanelViewPresenter.h"

#include "Platform/Core/Application.h"
#include "Platform/Core/Fault.h"
#include "Platform/Core/TypeRegistry.h"
#include "Platform/Core/WallClock.h"
#include "Platform/Json/Json.h"
#include "Platform/Localization/Localization.h"
#include "Platform/Ui/ScreenStack.h"
#include "Scripts/Commons/Constants.h"
#include "Scripts/Commons/DateText.h"
#include "Scripts/Commons/KnownLetters.h"
#include "Scripts/Commons/PlayHistory.h"
#include "Scripts/Commons/ResourcePaths.h"
#include "Scripts/Commons/UserProfiles.h"
#include "Scripts/Localizations/LocalizationTerms.h"
#include "Scripts/Model/ChaptersFile.h"
#include "Scripts/Model/LevelKinds.h"
#include "Scripts/Shared/AssetsLoaderService.h"
#include "Scripts/Shared/DependencyInjection/InstanceLocator.h"
#include "Scripts/Shared/Pooling/SceneObjectHelpers.h"
#include "Scripts/ViewPresenter/Panels/LevelSelectPanelViewPresenter.h"
#include "Scripts/ViewPresenter/Panels/MenuPanelViewPresenter.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

using Platform::Localization;
using Shared::DependencyInjection::InstanceLocator;
using Shared::Pooling::SceneObjectHelpers;

namespace {

// Builds a page about one reader's progress and lets a suggested level be played from it. Show
// clears what the last showing built, loads the chapters, computes the figures from them and the
// saved progress, and hands the results to one method per section; some sections also read the
// play or reading history. The bars and cards made on the way are held in two vectors, which
// Release empties at the next Show and when the panel is disabled. The section methods use the
// reader without a test, so they may run only after Show has checked it. A chosen card ends in
// OnRetry, which sets the reader and mode and rebuilds the screens up to the level.
Platform::Ref<AssetsLoaderService> assetsLoaderService() { return InstanceLocator::Get<AssetsLoaderService>(); }

std::string Term(std::string_view key) { return Localization::Term(std::string(key)); }

std::string CollectionName(GameMode mode)
{
    // Has no default case, so a compiler that checks enum switches can point out a mode added
    // later. Bible leaves the switch and shares the final return, which also covers a value
    // outside the enum.
    switch (mode) {
    case GameMode::BasicPrimer:
        return Term(LocalizationTerms::GAME_MODE_BASIC_PRIMER);
    case GameMode::Animals:
        return Term(LocalizationTerms::GAME_MODE_ANIMALS);
    case GameMode::Countries:
        return Term(LocalizationTerms::GAME_MODE_COUNTRIES);
    case GameMode::FirstSteps:
        return Term(LocalizationTerms::GAME_MODE_FIRST_STEPS);
    case GameMode::Bible:
        break;
    }
    return Term(LocalizationTerms::GAME_MODE_BIBLE);
}

std::string KindName(LevelType kind)
{
    // Figures are made from built levels only, so every kind shown has its row.
    const LevelKind* row = LevelKinds::Find(kind);
    return row ? Term(row->label) : LevelTypeName(kind);
}

// One decimal, with the language's decimal mark.
std::string Tenths(double value)
{
    // Rounds once to whole tenths and then splits them, so that a carry reaches the whole part:
    // 2.96 becomes 30 and prints 3 and 0, and 2.34 becomes 23 and prints 2 and 3. Expects a value
    // of zero or more; a negative one would put a minus sign on the remainder.
    const long long tenths = std::llround(value * 10.0);
    return fmt::format("{0}{1}{2}", tenths / 10, Term(LocalizationTerms::PROGRESS_DECIMAL_SEPARATOR), tenths % 10);
}

std::string Stars(const StarTally& tally)
{
    return Localization::Format(std::string(LocalizationTerms::PROGRESS_STARS), tally.earned, tally.possible);
}

std::string Levels(const StarTally& tally)
{
    return Localization::Format(std::string(LocalizationTerms::PROGRESS_LEVELS), tally.finished, tally.levels);
}

}  // namespace

void ProgressPanelViewPresenter::Describe(Platform::FieldList<ProgressPanelViewPresenter>& fields)
{
    fields.Field("closeButton", &ProgressPanelViewPresenter::closeButton)
        .Field("titleText", &ProgressPanelViewPresenter::titleText)
        .Field("lastPlayedText", &ProgressPanelViewPresenter::lastPlayedText)
        .Field("thisWeekText", &ProgressPanelViewPresenter::thisWeekText)
        .Field("storageText", &ProgressPanelViewPresenter::storageText)
        .Field("hardestText", &ProgressPanelViewPresenter::hardestText)
        .Field("readingText", &ProgressPanelViewPresenter::readingText)
        .Field("collectionsContainer", &ProgressPanelViewPresenter::collectionsContainer)
        .Field("kindsContainer", &ProgressPanelViewPresenter::kindsContainer)
        .Field("retryCardsContainer", &ProgressPanelViewPresenter::retryCardsContainer)
        .Field("noRetries", &ProgressPanelViewPresenter::noRetries)
        .Field("lettersTitle", &ProgressPanelViewPresenter::lettersTitle)
        .Field("lettersGrid", &ProgressPanelViewPresenter::lettersGrid)
        .Field("letterTexts", &ProgressPanelViewPresenter::letterTexts)
        .Field("figuresScrollView", &ProgressPanelViewPresenter::figuresScrollView)
        .Field("practiceScrollView", &ProgressPanelViewPresenter::practiceScrollView)
        .Field("menuCollection", &ProgressPanelViewPresenter::menuCollection)
        .Field("maxRetryCards", &ProgressPanelViewPresenter::maxRetryCards);
}

void ProgressPanelViewPresenter::OnCreated()
{
    closeButton->onClick.Bind(this, &ProgressPanelViewPresenter::OnCloseButton);
}

void ProgressPanelViewPresenter::OnDisabled() { Release(); }

void ProgressPanelViewPresenter::Show(std::shared_ptr<User> shown)
{
    // Comes before the reader is stored or tested, so a second Show doesn't add its bars and cards
    // to the old ones, and a null reader leaves none behind.
    Release();
    reader = std::move(shown);
    if (!reader) {
        return;
    }
    titleText->SetText(Localization::Format(std::string(LocalizationTerms::PROGRESS_TITLE), UserProfiles::ShownName(*reader)));
    // Loaded once per showing and used twice, for the figures and for the letters, so both see the
    // same chapters. The files follow the current language, and a later language change shows up
    // at the next Show.
    const std::vector<CollectionContent> content = LoadContent();
    ReaderProgress figures = ReaderProgress::Compute(reader->Progress, content);
    ShowActivity();
    ShowCollections(figures);
    ShowKinds(figures);
    ShowRetries(figures);
    ShowReading();
    ShowLetters(content);
    // Both lists start at the top, which is position 1. The speed is cleared too, since movement
    // left from an earlier showing would carry them away from it.
    for (Platform::ScrollView* scroll : {figuresScrollView.Get(), practiceScrollView.Get()}) {
        scroll->SetVerticalNormalizedPosition(1.0f);
        scroll->SetVelocity({0.0f, 0.0f});
    }
}

std::vector<CollectionContent> ProgressPanelViewPresenter::LoadContent() const
{
    std::vector<CollectionContent> content;
    auto loader = assetsLoaderService();
    for (const auto& [name, mode] : Platform::EnumNames<GameMode>::names) {
        // Collections the reader never played stay off the page, but for the one the menu opens.
        if (mode != menuCollection && !reader->Progress.Find(mode)) {
            continue;
        }
        const std::string path = ResourcePaths::ChaptersFile(mode, Localization::CurrentLanguage());
        std::optional<Platform::TextResource> text;
        if (STORY_PRESENT(loader)) {
            text = loader->LoadFromResources<Platform::TextResource>(path);
        }
        // A text that could not be loaded reaches the parser as nullopt along with its path, so a
        // missing file takes the same route as a present one.
        Platform::Json file = ChaptersFile::Parse(text ? std::optional<std::string_view>(text->text) : std::nullopt, path);
        CollectionContent collection{mode, {}};
        const int count = ChaptersFile::CountChapters(file);
        // Chapters are numbered from one: a count of 3 asks for 1, 2 and 3. One that can't be
        // built is left out, and the others keep their own numbers.
        for (int number = 1; number <= count; ++number) {
            if (auto chapter = ChaptersFile::BuildChapter(file, number, {})) {
                collection.chapters.push_back(std::move(chapter));
            }
        }
        // A collection without a single built chapter is dropped, so the figures and the letters
        // never meet an empty one.
        if (!collection.chapters.empty()) {
            content.push_back(std::move(collection));
        }
    }
    return content;
}

void ProgressPanelViewPresenter::ShowActivity()
{
    // Read here only, on the parents' page: never while a child plays.
    PlayHistory history = PlayHistory::Open();
    // Has no value when the history holds no play for this reader, and the page then shows the
    // not-played text instead of a date.
    std::optional<std::int64_t> last = history.LastPlayed(reader->Identity);
    // Both counts below start from this one moment, so levels and plays cover the same stretch of
    // time and can be compared.
    const std::int64_t weekStart = ReaderProgress::WeekStart(Platform::WallClock::Current().Now());
    const std::size_t levels = history.CountLevelsSince(reader->Identity, weekStart);
    const std::size_t plays = history.CountSince(reader->Identity, weekStart);
    lastPlayedText->SetText(last ? Localization::Format(std::string(LocalizationTerms::PROGRESS_LAST_PLAYED),
                                                        DateText::Format(DateText::LocalDate(*last)))
                                 : Term(LocalizationTerms::PROGRESS_NOT_PLAYED));
    // Levels, not plays: a level played again is still one level read; the plays are said besides.
    thisWeekText->SetText(plays > levels ? Localization::Format(std::string(LocalizationTerms::PROGRESS_THIS_WEEK_PLAYS), levels, plays)
                                         : Localization::Format(std::string(LocalizationTerms::PROGRESS_THIS_WEEK), levels));
    const auto keeping = Platform::Application::Keeping();
    // The line appears only when the keeping is something other than Device. Its text is set in
    // either case, and whatever is not Persistent gets the best-effort wording.
    storageText->Owner().SetActive(keeping != Platform::Application::DataKeeping::Device);
    storageText->SetText(Term(keeping == Platform::Application::DataKeeping::Persistent ? LocalizationTerms::PROGRESS_STORAGE_PERSISTENT
                                                                                        : LocalizationTerms::PROGRESS_STORAGE_BEST_EFFORT));
}

// Adds one bar at the end of the parent and records it, which is what lets Release switch it off
// later. Gives null when the template has no bar component, so callers test the result before they
// set it up.
ProgressBarComponentViewPresenter* ProgressPanelViewPresenter::AddBar(const std::string& templateId, Platform::SceneObject* parent)
{
    Platform::SceneObject* copy = SceneObjectHelpers::Instantiate(templateId, parent);
    // A reused copy keeps its old place among its siblings: the page reads top to bottom.
    copy->SetAsLastSibling();
    auto* bar = copy->GetComponent<ProgressBarComponentViewPresenter>();
    if (bar) {
        bars.emplace_back(bar);
    }
    return bar;
}

void ProgressPanelViewPresenter::ShowCollections(const ReaderProgress& figures)
{
    for (const CollectionFigures& collection : figures.Collections()) {
        if (auto* bar = AddBar(Constants::POOLED_OBJECT_PROGRESS_COLLECTION_COMPONENT, collectionsContainer.Get())) {
            bar->Setup(CollectionName(collection.mode), Stars(collection.tally), Levels(collection.tally), collection.tally.Share());
        }
        // The chapter bars go into the same container as their collection's bar, and AddBar
        // appends, so the order of these calls alone puts each chapter under its collection.
        for (const ChapterFigures& chapter : collection.chapters) {
            if (auto* bar = AddBar(Constants::POOLED_OBJECT_PROGRESS_BAR_COMPONENT, collectionsContainer.Get())) {
                bar->Setup(Localization::Format(std::string(LocalizationTerms::CHAPTER_TAB), chapter.chapter), Stars(chapter.tally),
                           Levels(chapter.tally), chapter.tally.Share());
            }
        }
    }
}

void ProgressPanelViewPresenter::ShowLetters(const std::vector<CollectionContent>& content)
{
    // Stays empty unless the FirstSteps collection was loaded, which LoadContent does only if the
    // reader has played it or the menu opens it. The title and the grid are then hidden together.
    std::vector<std::string> known;
    for (const CollectionContent& collection : content) {
        if (collection.mode == GameMode::FirstSteps) {
            known = KnownLetters::Of(collection.chapters, collection.mode, PlayHistory::Open().Rows(reader->Identity));
        }
    }
    lettersTitle->SetActive(!known.empty());
    lettersGrid->SetActive(!known.empty());
    // Goes over the text slots of the scene, not over the letters: with 30 slots and 12 letters,
    // slots 0 to 11 are filled and 12 to 29 are emptied and hidden. Letters beyond the last slot
    // are not shown.
    for (std::size_t i = 0; i < letterTexts.size(); ++i) {
        letterTexts[i]->SetText(i < known.size() ? known[i] : std::string());
        // Switches the object above the text, so that whatever surrounds an unused letter
        // disappears with it.
        letterTexts[i]->Owner().Parent()->SetActive(i < known.size());
    }
}

void ProgressPanelViewPresenter::ShowKinds(const ReaderProgress& figures)
{
    for (const KindFigures& kind : figures.Kinds()) {
        if (auto* bar = AddBar(Constants::POOLED_OBJECT_PROGRESS_BAR_COMPONENT, kindsContainer.Get())) {
            bar->Setup(KindName(kind.kind),
                       Localization::Format(std::string(LocalizationTerms::PROGRESS_AVERAGE), Tenths(kind.AverageStars()),
                                            Tenths(kind.AveragePossible())),
                       Levels(kind.tally), kind.tally.Share());
        }
    }
    // May have no value, and the text then says that the hardest kind is unknown. It is set either
    // way, because the label would otherwise keep the line of the reader shown before.
    std::optional<LevelType> hardest = figures.Hardest();
    hardestText->SetText(hardest ? Localization::Format(std::string(LocalizationTerms::PROGRESS_HARDEST), KindName(*hardest))
                                 : Term(LocalizationTerms::PROGRESS_HARDEST_UNKNOWN));
}

// Listening to the reader read: words correct per minute over the last
// readings, and the words the game said for them most often.
void ProgressPanelViewPresenter::ShowReading()
{
    ReadingHistory::Fluency fluency = ReadingHistory::Summary(ReadingHistory::Open().Rows(reader->Identity, 50));
    // Without readings there is no speed to report, and a zero would look like a result.
    if (fluency.readings == 0) {
        readingText->SetText(Term(LocalizationTerms::PROGRESS_READING_NONE));
        return;
    }
    // Adding 0.5 before the cast cuts off the fraction rounds to the nearest whole number: 41.6
    // becomes 42.1 and then 42, while 41.4 becomes 41.9 and then 41. This holds for speeds of zero
    // or more.
    std::string text = Localization::Format(std::string(LocalizationTerms::PROGRESS_READING),
                                            std::to_string(static_cast<long>(fluency.wordsCorrectPerMinute + 0.5)),
                                            std::to_string(fluency.readings));
    if (!fluency.mostHelped.empty()) {
        std::string words;
        for (const std::string& word : fluency.mostHelped) {
            // The separator goes in front of each word but the first, so the list neither starts
            // nor ends with a comma.
            words += (words.empty() ? "" : ", ") + word;
        }
        text += "\n" + Localization::Format(std::string(LocalizationTerms::PROGRESS_READING_HELPED), words);
    }
    readingText->SetText(text);
}

void ProgressPanelViewPresenter::ShowRetries(const ReaderProgress& figures)
{
    auto loader = assetsLoaderService();
    Platform::Ref<ProgressPanelViewPresenter> self(this);
    for (const RetryLevel& level : figures.Retries()) {
        // Counts the cards made, not the levels looked at, so a level that got no card doesn't use
        // up a place. The clamp matters because a negative limit cast to size_t would become huge
        // and lift the limit altogether.
        if (retryCards.size() >= static_cast<std::size_t>(std::max(0, maxRetryCards))) {
            break;
        }
        Platform::SceneObject* copy = SceneObjectHelpers::Instantiate(Constants::POOLED_OBJECT_PROGRESS_RETRY_CARD_COMPONENT, retryCardsContainer.Get());
        copy->SetAsLastSibling();
        auto* card = copy->GetComponent<ProgressRetryCardComponentViewPresenter>();
        if (!card) {
            continue;
        }
        // Stays empty when the level names no image or the picture can't be loaded; the card is
        // still made and gets an empty path.
        std::optional<Platform::PictureResource> picture;
        if (level.image && STORY_PRESENT(loader)) {
            picture = loader->LoadFromResources<Platform::PictureResource>(ResourcePaths::ChapterPicture(level.mode, level.chapter, *level.image));
        }
        // The card belongs to the pool and may outlast this panel, so its callback holds a Ref and
        // does nothing once the panel is gone.
        card->Setup(level, CollectionName(level.mode), picture ? picture->path : std::string(), [self](const RetryLevel& chosen) {
            if (self) {
                self->OnRetry(chosen);
            }
        });
        retryCards.emplace_back(card);
    }
    // Decided after the loop from the cards really made, so the notice and a card are never shown
    // together.
    noRetries->SetActive(retryCards.empty());
}

// Switches the copies off instead of destroying them and forgets them. With both vectors empty a
// further call does nothing, so Show may run it again after OnDisabled already has.
void ProgressPanelViewPresenter::Release()
{
    for (auto& bar : bars) {
        if (bar) {
            bar->Owner().SetActive(false);
        }
    }
    bars.clear();
    for (auto& card : retryCards) {
        if (card) {
            card->Owner().SetActive(false);
        }
    }
    retryCards.clear();
}

void ProgressPanelViewPresenter::OnCloseButton() { Platform::ScreenStack::Of(Owner()).Pop(Owner()); }

void ProgressPanelViewPresenter::OnRetry(const RetryLevel& level)
{
    // The reader must still be in the list: a card must not play for a removed one.
    auto list = UserProfiles::List();
    // Compares pointers, so another profile with the same name does not count as this reader.
    if (!reader || !list || std::find(list->begin(), list->end(), reader) == list->end()) {
        return;
    }
    std::shared_ptr<User> chosen = reader;
    // Reader and mode are set before the screens change, so that the menu and the level select
    // open with both already in place.
    UserProfiles::Choose(chosen);
    InstanceLocator::Bind<GameMode>(level.mode, true);
    // Back to the menu, as a reader card would have opened it, and on to the level.
    Platform::ScreenStack& screens = Platform::ScreenStack::Of(Owner());
    screens.ResetTo<MenuPanelViewPresenter>();
    // Chapter and level number are copied into the callback, so it does not depend on the card's
    // RetryLevel while the screens are being replaced. The level select is set up before it is
    // told which level to open.
    screens.Push<LevelSelectPanelViewPresenter>([chapter = level.chapter, number = level.level](LevelSelectPanelViewPresenter& levelSelect) {
        levelSelect.Setup();
        levelSelect.OpenLevel(chapter, number);
    });
}

STORY_COMPONENT(ProgressPanelViewPresenter, "ProgressPanelViewPresenter")
