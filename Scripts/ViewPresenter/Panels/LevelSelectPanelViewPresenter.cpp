// SPDX-License-Identifier: GPL-3.0-or-later
#include "Scripts/ViewPresenter/Panels/LevelSelectPanelViewPresenter.h"

#include "Platform/Core/Fault.h"
#include "Platform/Core/TypeRegistry.h"
#include "Platform/Json/Json.h"
#include "Platform/Localization/Localization.h"
#include "Platform/Ui/LayoutRect.h"
#include "Platform/Ui/ScreenStack.h"
#include "Scripts/Commons/Constants.h"
#include "Scripts/Commons/ResourcePaths.h"
#include "Scripts/Commons/UserProfiles.h"
#include "Scripts/Model/ChaptersFile.h"
#include "Scripts/Shared/AssetsLoaderService.h"
#include "Scripts/Shared/DependencyInjection/InstanceLocator.h"
#include "Scripts/Shared/Pooling/SceneObjectHelpers.h"
#include "Scripts/ViewPresenter/Panels/LevelPanelViewPresenter.h"

#include <fmt/format.h>

#include <algorithm>
#include <memory>

using Shared::DependencyInjection::InstanceLocator;
using Shared::Pooling::SceneObjectHelpers;

// Turns a chapters file into tabs, level cards and a star total, and opens the level panel for a
// chosen card. Setup reads the file and selects the first tab; OnTabSelect then makes that chapter
// current and hands its level count to the grid, which gets its cards through ShowItem and
// HideItem. currentChapter is the shared state: card indexes, totals and opened levels are
// resolved against it, so the old cards must go before it changes. OnLevelSelect passes a callback
// to the level panel, which brings a finished level back to OnLevelComplete.
void LevelSelectPanelViewPresenter::Describe(Platform::FieldList<LevelSelectPanelViewPresenter>& fields)
{
    fields.Field("backButton", &LevelSelectPanelViewPresenter::backButton)
        .Field("totalStars", &LevelSelectPanelViewPresenter::totalStars)
        .Field("toggleGroup", &LevelSelectPanelViewPresenter::toggleGroup)
        .Field("tabsScrollView", &LevelSelectPanelViewPresenter::tabsScrollView)
        .Field("levelsGridScrollView", &LevelSelectPanelViewPresenter::levelsGridScrollView)
        .Field("levelsGridComponentsContainer", &LevelSelectPanelViewPresenter::levelsGridComponentsContainer)
        .Field("levelsGrid", &LevelSelectPanelViewPresenter::levelsGrid)
        .Field("noChapters", &LevelSelectPanelViewPresenter::noChapters)
        .Field("gameModePicture", &LevelSelectPanelViewPresenter::gameModePicture);
}

Platform::Ref<AssetsLoaderService> LevelSelectPanelViewPresenter::assetsLoaderService()
{
    return InstanceLocator::Get<AssetsLoaderService>();
}
GameMode LevelSelectPanelViewPresenter::gameMode() { return InstanceLocator::Get<GameMode>(); }
std::shared_ptr<User> LevelSelectPanelViewPresenter::user() { return InstanceLocator::Get<User>(); }

void LevelSelectPanelViewPresenter::OnCreated()
{
    levelGridComponentViewPresenters.clear();
    levelSelectTabComponentViewPresenters.clear();
    backButton->onClick.Bind(this, &LevelSelectPanelViewPresenter::OnBackButton);
}

void LevelSelectPanelViewPresenter::Setup()
{
    // Set up again while open (another collection chosen from this screen):
    // the previous collection's tabs and cards go back to their pools first.
    ReleaseTabsAndCards();
    builtChapters.clear();
    // Restarts the tab looks, so the first tab of a new set-up gets look 1 again.
    levelSelectTabComponentIndex = -1;
    gameModePicture->Show(gameMode());

    const std::string path = ResourcePaths::ChaptersFile(gameMode(), Platform::Localization::CurrentLanguage());
    std::optional<Platform::TextResource> text;
    // Without a loader the text stays empty, and the parser is given no text instead of an empty
    // document.
    if (auto loader = assetsLoaderService(); STORY_PRESENT(loader)) {
        text = loader->LoadFromResources<Platform::TextResource>(path);
    }
    chaptersJson = std::make_shared<const Platform::Json>(
        ChaptersFile::Parse(text ? std::optional<std::string_view>(text->text) : std::nullopt, path));

    // One tab per chapter from chapter1 on; the first missing number ends the row.
    Platform::ToggleGroup* group = toggleGroup.Get();
    Platform::SceneObject* row = group ? &group->Owner() : nullptr;
    // With chapters 1, 2 and 4 in the file, the loop stops at 3, so two tabs are made and chapter
    // 4 gets none.
    for (std::int32_t number = 1;
         Platform::JsonHasMember(*chaptersJson, Constants::JSON_CHAPTER_PREFIX_KEY + std::to_string(number)); ++number) {
        Platform::SceneObject* copy = SceneObjectHelpers::Instantiate(GetLevelSelectTabComponentId(), row);
        auto* tab = copy->GetComponent<LevelSelectTabComponentViewPresenter>();
        if (!tab) {
            continue;
        }
        if (Platform::Toggle* toggle = tab->SelectToggle()) {
            toggle->SetGroup(group);
        }
        // The tab hands its chapter number back when chosen, so OnTabSelect works with numbers
        // from 1, not with list positions.
        tab->Setup(number, [this](std::int32_t chapter) { OnTabSelect(chapter); });
        levelSelectTabComponentViewPresenters.emplace_back(tab);
    }
    ShowNoChapters(levelSelectTabComponentViewPresenters.empty());
    // The opening chapter takes the same way as a touch: the tab's callback leads to OnTabSelect,
    // which fills the grid.
    if (!levelSelectTabComponentViewPresenters.empty()) {
        if (LevelSelectTabComponentViewPresenter* first = levelSelectTabComponentViewPresenters.front().Get()) {
            first->Select();
        }
    }
}

void LevelSelectPanelViewPresenter::ShowNoChapters(bool shown)
{
    noChapters->SetActive(shown);
}

// Deals five tab looks in turn. The index starts at -1 and is raised before use: the first tab
// gets 0 % 5 + 1 = 1, the fifth 5, and the sixth 5 % 5 + 1 = 1 again.
std::string LevelSelectPanelViewPresenter::GetLevelSelectTabComponentId()
{
    levelSelectTabComponentIndex += 1;
    return "LevelSelectTab" + std::to_string(levelSelectTabComponentIndex % 5 + 1) + "Component";
}

void LevelSelectPanelViewPresenter::OnTabSelect(std::int32_t chapter)
{
    ShowTab(chapter);
    // Must come before currentChapter is replaced: HideItem finds a card's level by its index in
    // the current chapter, and the card map holds bare pointers to levels which that chapter owns.
    Clean();
    currentChapter = ChapterFor(chapter);
    // The notice covers both a chapter that could not be built and one without levels. Only the
    // first stops here; an empty chapter goes on to a total of 0/0 and a grid of no items.
    ShowNoChapters(!currentChapter || currentChapter->Levels().empty());
    if (!currentChapter) {
        return;
    }
    ShowTotalStars();
    levelsGrid->SetItems(static_cast<int>(currentChapter->Levels().size()), this);
}

// Scrolls the tab row to the chapter's tab. Chapter numbers start at 1 and list positions at 0, so
// chapter 3 is at position 2; a number outside the row is ignored.
void LevelSelectPanelViewPresenter::ShowTab(std::int32_t chapter)
{
    Platform::ScrollView* scroll = tabsScrollView.Get();
    if (!scroll || chapter < 1 || static_cast<std::size_t>(chapter) > levelSelectTabComponentViewPresenters.size()) {
        return;
    }
    if (LevelSelectTabComponentViewPresenter* tab = levelSelectTabComponentViewPresenters[chapter - 1].Get()) {
        if (auto* rect = tab->Owner().GetComponent<Platform::LayoutRect>()) {
            scroll->ScrollIntoView(*rect);
        }
    }
}

// Returns the chapter object built earlier in this set-up, with fresh progress put into it, or
// builds and stores a new one. With no reader bound, the progress stays at its default.
std::shared_ptr<Chapter> LevelSelectPanelViewPresenter::ChapterFor(std::int32_t chapter)
{
    // The profile's stars are read on every selection, so the cards always show the current ones.
    ChapterProgress progress;
    if (std::shared_ptr<User> reader = user()) {
        progress = UserProfiles::ProgressOf(*reader, gameMode(), chapter);
    }
    auto built = builtChapters.find(chapter);
    if (built != builtChapters.end()) {
        built->second->SetProgress(progress);
        return built->second;
    }
    std::shared_ptr<Chapter> made = ChaptersFile::BuildChapter(chaptersJson ? *chaptersJson : Platform::Json::object(), chapter, progress);
    // A chapter that could not be built is not stored, so choosing its tab again tries once more.
    if (made) {
        builtChapters.emplace(chapter, made);
    }
    return made;
}

// Gives the grid a card for one level of the current chapter, or null when the index is outside it
// or the pooled object has no card component.
Platform::SceneObject* LevelSelectPanelViewPresenter::ShowItem(int index)
{
    if (!currentChapter || index < 0 || static_cast<std::size_t>(index) >= currentChapter->Levels().size()) {
        return nullptr;
    }
    const std::shared_ptr<Level>& level = currentChapter->Levels()[static_cast<std::size_t>(index)];
    Platform::SceneObject* copy =
        SceneObjectHelpers::Instantiate(Constants::POOLED_OBJECT_LEVEL_GRID_COMPONENT, levelsGridComponentsContainer.Get());
    auto* card = copy ? copy->GetComponent<LevelGridComponentViewPresenter>() : nullptr;
    if (!card) {
        if (copy) {
            // Without the component the copy is of no use, so it is switched off before null is
            // returned and does not stay visible.
            copy->SetActive(false);
        }
        return nullptr;
    }
    card->Setup(level, [this](const std::shared_ptr<Level>& chosen) { OnLevelSelect(chosen); });
    // The key is the level's address, valid as long as the current chapter holds the level. CardOf
    // uses it to find the card to refresh.
    levelGridComponentViewPresenters[level.get()] = card;
    return copy;
}

void LevelSelectPanelViewPresenter::HideItem(int index, Platform::SceneObject& shown)
{
    shown.SetActive(false);
    if (currentChapter && index >= 0 && static_cast<std::size_t>(index) < currentChapter->Levels().size()) {
        // Forgets the card, so that CardOf no longer returns an object which has been switched off
        // and may show another level next.
        levelGridComponentViewPresenters.erase(currentChapter->Levels()[static_cast<std::size_t>(index)].get());
    }
}

// Adds up the current chapter's levels afresh on each call. Levels with 3, 2 and 0 stars out of 3
// each give "5/9".
void LevelSelectPanelViewPresenter::ShowTotalStars()
{
    Platform::TextLabel* label = totalStars.Get();
    if (!label || !currentChapter) {
        return;
    }
    // Wide sums: a chapter of many levels must not wrap around.
    long long earned = 0;
    long long possible = 0;
    for (const std::shared_ptr<Level>& level : currentChapter->Levels()) {
        earned += level->Progress();
        possible += level->GetAmountStars();
    }
    label->SetText(fmt::format("{0}/{1}", earned, possible));
}

// Empties the grid and the card map, then resets the scrolling so that the next chapter does not
// begin at the old place or keep the old movement. Cards still in the map after the grid is
// cleared are switched off here.
void LevelSelectPanelViewPresenter::Clean()
{
    levelsGrid->Clear();
    for (auto& [level, card] : levelGridComponentViewPresenters) {
        if (card) {
            card->Owner().SetActive(false);
        }
    }
    levelGridComponentViewPresenters.clear();
    levelsGridScrollView->SetVerticalNormalizedPosition(1.0f);
    levelsGridScrollView->SetVelocity({0.0f, 0.0f});
}

LevelGridComponentViewPresenter* LevelSelectPanelViewPresenter::CardOf(const Level& level) const
{
    auto found = levelGridComponentViewPresenters.find(&level);
    return found == levelGridComponentViewPresenters.end() ? nullptr : found->second.Get();
}

bool LevelSelectPanelViewPresenter::OpenLevel(std::int32_t chapter, std::int32_t level)
{
    if (chapter < 1 || static_cast<std::size_t>(chapter) > levelSelectTabComponentViewPresenters.size()) {
        return false;
    }
    if (LevelSelectTabComponentViewPresenter* tab = levelSelectTabComponentViewPresenters[chapter - 1].Get()) {
        // The check below needs currentChapter to be the tab's chapter already, so selecting must
        // have run OnTabSelect by the time it returns.
        tab->Select();
    }
    // Selecting may have left no chapter, or a different one, and a level of the same number in
    // another chapter must not be opened.
    if (!currentChapter || currentChapter->Number() != chapter) {
        return false;
    }
    for (const std::shared_ptr<Level>& each : currentChapter->Levels()) {
        if (each->Number() == level) {
            OnLevelSelect(each);
            return true;
        }
    }
    return false;
}

void LevelSelectPanelViewPresenter::OnLevelSelect(const std::shared_ptr<Level>& level)
{
    // The level panel keeps the callback for later, so it holds a handle that is checked before
    // use, not a bare pointer to this panel. Chapter and level are captured by value and stay
    // alive with the callback.
    Platform::Ref<LevelSelectPanelViewPresenter> self(this);
    Platform::ScreenStack::Of(Owner()).Push<LevelPanelViewPresenter>([self, chapter = currentChapter, level](LevelPanelViewPresenter& levelPanel) {
        levelPanel.Setup(chapter, level, [self](const std::shared_ptr<Level>& done) {
            if (self) {
                self->OnLevelComplete(done);
            }
        });
    });
}

void LevelSelectPanelViewPresenter::OnLevelComplete(const std::shared_ptr<Level>& level)
{
    if (!level) {
        return;
    }
    // There is no card when the level is scrolled out of sight. Nothing is lost then, because
    // ShowItem sets a card up from the level when its row comes back.
    if (LevelGridComponentViewPresenter* card = CardOf(*level)) {
        card->RefreshProgress();
    }
    ShowTotalStars();
}

void LevelSelectPanelViewPresenter::OnBackButton() { Platform::ScreenStack::Of(Owner()).Pop(Owner()); }

void LevelSelectPanelViewPresenter::OnDisabled() { ReleaseTabsAndCards(); }

// Clears the cards before the tabs and leaves both lists empty, so a second call, such as Setup
// after OnDisabled, finds nothing more to switch off.
void LevelSelectPanelViewPresenter::ReleaseTabsAndCards()
{
    Clean();
    for (auto& tab : levelSelectTabComponentViewPresenters) {
        if (tab) {
            tab->Owner().SetActive(false);
        }
    }
    levelSelectTabComponentViewPresenters.clear();
}

STORY_COMPONENT(LevelSelectPanelViewPresenter, "LevelSelectPanelViewPresenter")
