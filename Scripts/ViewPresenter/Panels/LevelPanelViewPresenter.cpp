// SPDX-License-Identifier: GPL-3.0-or-later
#include "Scripts/ViewPresenter/Panels/LevelPanelViewPresenter.h"

#include "Platform/Core/Fault.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/TypeRegistry.h"
#include "Platform/Core/WallClock.h"
#include "Platform/Persistence/Preferences.h"
#include "Platform/Ui/ScreenStack.h"
#include "Scripts/Commons/Constants.h"
#include "Scripts/Commons/PlayHistory.h"
#include "Scripts/Commons/ResourcePaths.h"
#include "Scripts/Events/OnLevelPassedDispatcheable.h"
#include "Scripts/Shared/Audio/AudioService.h"
#include "Scripts/Shared/Audio/ReadAloudService.h"
#include "Scripts/Shared/DependencyInjection/InstanceLocator.h"
#include "Scripts/Shared/Events/EventDispatcher.h"
#include "Scripts/Shared/Persistence/DatabaseService.h"
#include "Scripts/ViewPresenter/Components/PlayableLevel.h"
#include "Scripts/ViewPresenter/Panels/SavedProgressMessages.h"

#include <fmt/format.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>

using Shared::DependencyInjection::InstanceLocator;

namespace {
// Trims a reader's history past its limit one short step a frame, from the
// frame after the finish on: a history grown far too long (ten million
// rows) never holds up the finish card. It runs on the database service,
// which lives as long as the game, and one runs per reader at a time.
class HistoryTrimTask final : public Platform::FrameTask {
public:
    explicit HistoryTrimTask(std::string reader) : reader(std::move(reader)) { Running().insert(this->reader); }
    ~HistoryTrimTask() override { Running().erase(reader); }
    HistoryTrimTask(const HistoryTrimTask&) = delete;
    HistoryTrimTask& operator=(const HistoryTrimTask&) = delete;
    static bool IsRunning(const std::string& reader) { return Running().contains(reader); }

    bool MoveNext() override
    {
        if (!started) {
            started = true;  // the finish's own frame does no more
            return true;
        }
        return PlayHistory::Open().TrimStep(reader);
    }
    const Platform::WaitInstruction* Current() const override { return nullptr; }

private:
    static std::set<std::string>& Running()
    {
        static std::set<std::string> readers;
        return readers;
    }
    std::string reader;
    bool started = false;
};
}  // namespace

void LevelPanelViewPresenter::Describe(Platform::FieldList<LevelPanelViewPresenter>& fields)
{
    fields.Field("backButton", &LevelPanelViewPresenter::backButton)
        .Field("inputGuard", &LevelPanelViewPresenter::inputGuard)
        .Field("starComponentViewPresenters", &LevelPanelViewPresenter::starComponentViewPresenters)
        .Field("levelKindPanels", &LevelPanelViewPresenter::levelKindPanels)
        .Field("levelFinishPanelViewPresenter", &LevelPanelViewPresenter::levelFinishPanelViewPresenter)
        .Field("speakerButtons", &LevelPanelViewPresenter::speakerButtons);
}

Platform::Ref<Shared::Audio::AudioService> LevelPanelViewPresenter::audioService()
{
    return InstanceLocator::Get<Shared::Audio::AudioService>();
}
GameMode LevelPanelViewPresenter::gameMode() { return InstanceLocator::Get<GameMode>(); }
std::shared_ptr<User> LevelPanelViewPresenter::user() { return InstanceLocator::Get<User>(); }

void LevelPanelViewPresenter::OnCreated()
{
    backButton->onClick.Bind(this, &LevelPanelViewPresenter::OnBackButton);
    panelsByKind.Register(levelKindPanels);
}

std::string LevelPanelViewPresenter::ChapterAssetsPrefixPath() const
{
    return ResourcePaths::ChapterImagesFolder(gameMode(), level->Chapter());
}

void LevelPanelViewPresenter::Setup(std::shared_ptr<Chapter> newChapter, std::shared_ptr<Level> newLevel,
                                    LevelAction newOnLevelComplete)
{
    chapter = std::move(newChapter);
    level = std::move(newLevel);
    onLevelComplete = std::move(newOnLevelComplete);
    Clean();
    for (auto& speaker : speakerButtons) {
        speaker->Refresh();
    }
    // Taps are held off while the level opens or changes, and a moment after.
    inputGuard->Hold();
    // A level scored answer by answer fills a star row while it is played.
    const bool starRow = level->Scoring() == LevelScoring::RightAnswerEarnsAStar;
    const int stars = std::min<int>(level->GetAmountStars(), static_cast<int>(starComponentViewPresenters.size()));
    for (int i = 0; i < stars; ++i) {
        StarComponentViewPresenter& star = *starComponentViewPresenters[static_cast<std::size_t>(i)];
        star.Owner().SetActive(starRow);
        star.Setup(false);
    }
    LevelKindPanel* kindPanel = panelsByKind.For(level->Type());
    if (!kindPanel) {
        Platform::Log::Error(fmt::format("Level number {0} type not supported. Type: {1}", level->Number(),
                                         static_cast<std::int32_t>(level->Type())));
        return;
    }
    kindPanel->Owner().SetActive(true);
    kindPanel->Play(level, {[this](int amountStars) { OnLevelFinished(amountStars); }, [this](int amountStars) { OnQuestionAnswer(amountStars); }},
                ChapterAssetsPrefixPath());
}

void LevelPanelViewPresenter::Clean()
{
    if (auto reader = InstanceLocator::Get<Shared::Audio::ReadAloudService>(); STORY_PRESENT(reader)) {
        reader->Stop();
    }
    for (auto& star : starComponentViewPresenters) {
        star->Setup(false);
        star->Owner().SetActive(false);
    }
    panelsByKind.HideAll();
    levelFinishPanelViewPresenter->Owner().SetActive(false);
}

// Takes a running total, not a single answer: 2 fills stars 0 and 1 again from the start. Stars
// are only ever filled here; Setup empties them for a new attempt.
void LevelPanelViewPresenter::OnQuestionAnswer(int amountStars)
{
    const int count = std::min<int>(amountStars, static_cast<int>(starComponentViewPresenters.size()));
    for (int i = 0; i < count; ++i) {
        starComponentViewPresenters[static_cast<std::size_t>(i)]->Setup(true);
    }
}

void LevelPanelViewPresenter::OnLevelFinished(int amountStars)
{
    const GameMode mode = gameMode();
    // A level is only played by a chosen reader: without one nothing is recorded.
    std::shared_ptr<User> reader = user();
    const bool hasReader = STORY_PRESENT(reader);
    // Looking the entry up adds it (0 stars) in memory; it is saved with the next save of the profiles.
    int previousStars = 0;
    if (hasReader) {
        ChapterProgress before = UserProfiles::ProgressOf(*reader, mode, chapter->Number());
        auto found = before.find(level->Number());
        previousStars = found != before.end() ? found->second : 0;
    }

    if (auto audio = audioService(); STORY_PRESENT(audio)) {
        audio->TriggerSFX(amountStars < 1 ? Constants::AUDIO_ZERO_STARS_SFX_ID : Constants::AUDIO_CORRECT_SFX_ID, 1);
    }
    if (amountStars >= 1) {
        Shared::Events::EventDispatcher<OnLevelPassedDispatcheable>::Dispatch(OnLevelPassedDispatcheable(level->Number()));
    }

    // A first finish or a better result is kept: it saves the whole list (flushed) and refreshes the chapter's levels.
    if (hasReader) {
        // The stars and the history row reach the file in one commit. A row that
        // fails alone is undone alone: it costs a count on a parents' page, never a star.
        try {
            Platform::Preferences::Default().Transaction("saving a finished level", [&] {
                UserProfiles::RecordLevelResult(*reader, mode, chapter->Number(), level->Number(), amountStars, chapter.get());
                PlayHistory::Open().Append({reader->Identity, mode, chapter->Number(), level->Number(), amountStars,
                                            Platform::WallClock::Current().Now(), level->Type()});
            });
        } catch (const Platform::PreferencesError&) {
            // A failed commit was told to each change (the database keeps its map for the next save).
        }
        SavedProgressMessages::ShowIfNotSaved();  // over the finish card; the stars stay in memory
        auto database = InstanceLocator::Get<Shared::Persistence::DatabaseService>();
        if (database && !HistoryTrimTask::IsRunning(reader->Identity) && PlayHistory::Open().NeedsTrim(reader->Identity)) {
            database->StartTask(std::make_unique<HistoryTrimTask>(reader->Identity));
        }
    }

    // The opener reads the refreshed levels, so this comes after the save.
    if (onLevelComplete) {
        onLevelComplete(level);
    }

    LevelFinishPanelViewPresenter* finish = levelFinishPanelViewPresenter.Get();
    finish->Owner().SetActive(true);
    const bool canGoToNextLevel = NextPlayableLevel() != nullptr && std::max(amountStars, previousStars) > 0;
    finish->Setup(level->GetAmountStars(), amountStars, canGoToNextLevel, [this] { OnRestartLevel(); },
                  [this] { OnLevelSelect(); }, [this] { OnNextLevel(); });
}

void LevelPanelViewPresenter::OnRestartLevel()
{
    if (onLevelComplete) {
        onLevelComplete(level);
    }
    Setup(chapter, level, onLevelComplete);
}

void LevelPanelViewPresenter::OnNextLevel()
{
    if (onLevelComplete) {
        onLevelComplete(level);
    }
    std::shared_ptr<Level> next = NextPlayableLevel();
    if (!next) {
        return;
    }
    Setup(chapter, next, onLevelComplete);
}

// A level that cannot be played here (it is only heard, and no voice can speak) is passed over, as its card is closed.
std::shared_ptr<Level> LevelPanelViewPresenter::NextPlayableLevel() const
{
    std::shared_ptr<Level> next = chapter->GetNextLevel(*level);
    while (next && !PlayableLevel::CanPlay(*next)) {
        next = chapter->GetNextLevel(*next);
    }
    return next;
}

void LevelPanelViewPresenter::OnLevelSelect() { Close(); }

void LevelPanelViewPresenter::OnBackButton() { Close(); }

void LevelPanelViewPresenter::Close()
{
    // A closing level takes no touches (the stack covers it): nothing is scored on the way out.
    if (onLevelComplete) {
        onLevelComplete(level);
    }
    Platform::ScreenStack::Of(Owner()).Pop(Owner());
}

void LevelPanelViewPresenter::OnDisabled() { Clean(); }

STORY_COMPONENT(LevelPanelViewPresenter, "LevelPanelViewPresenter")
