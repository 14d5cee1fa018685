// SPDX-License-Identifier: GPL-3.0-or-later
#include "Scripts/ViewPresenter/Components/LevelGridComponentViewPresenter.h"

#include "Platform/Core/Fault.h"
#include "Platform/Core/TypeRegistry.h"
#include "Scripts/Commons/ResourcePaths.h"
#include "Scripts/Shared/AssetsLoaderService.h"
#include "Scripts/ViewPresenter/Components/PlayableLevel.h"
#include "Scripts/Shared/DependencyInjection/InstanceLocator.h"
#include "Scripts/Shared/Events/EventDispatcher.h"

#include <string>

using Shared::DependencyInjection::InstanceLocator;
using Shared::Events::EventDispatcher;

// Fills one card from a level: picture, number, stars and whether it can be tapped. Setup does all
// of this and then subscribes to the level passed event, while disabling the card unsubscribes it.
// The game mode and the asset loader are looked up through InstanceLocator at each use rather than
// kept, so the game mode must be bound before a card is set up.
void LevelGridComponentViewPresenter::Describe(Platform::FieldList<LevelGridComponentViewPresenter>& fields)
{
    fields.Field("canvasGroup", &LevelGridComponentViewPresenter::canvasGroup)
        .Field("levelSelectButton", &LevelGridComponentViewPresenter::levelSelectButton)
        .Field("levelImage", &LevelGridComponentViewPresenter::levelImage)
        .Field("levelNumber", &LevelGridComponentViewPresenter::levelNumber)
        .Field("emptyStars", &LevelGridComponentViewPresenter::emptyStars)
        .Field("fullStars", &LevelGridComponentViewPresenter::fullStars)
        .Field("starsRow", &LevelGridComponentViewPresenter::starsRow)
        .Field("noVoiceNotice", &LevelGridComponentViewPresenter::noVoiceNotice);
}

Platform::Ref<AssetsLoaderService> LevelGridComponentViewPresenter::assetsLoaderService()
{
    return InstanceLocator::Get<AssetsLoaderService>();
}

GameMode LevelGridComponentViewPresenter::gameMode() { return InstanceLocator::Get<GameMode>(); }

void LevelGridComponentViewPresenter::OnCreated()
{
    levelSelectButton->onClick.Bind(this, &LevelGridComponentViewPresenter::OnLevelSelect);
}

// Setup is the only place that subscribes, so after being disabled a card hears the event again
// only once it is set up again.
void LevelGridComponentViewPresenter::OnDisabled()
{
    EventDispatcher<OnLevelPassedDispatcheable>::Unsubscribe(this, &LevelGridComponentViewPresenter::OnLevelPassed);
}

void LevelGridComponentViewPresenter::Setup(std::shared_ptr<Level> newLevel, SelectAction newOnSelect)
{
    level = std::move(newLevel);
    onSelect = std::move(newOnSelect);
    canvasGroup->SetAlpha(1.0f);
    std::optional<Platform::PictureResource> picture;
    auto loader = assetsLoaderService();
    // The image path is optional and is dereferenced below, so it is tested first.
    if (level->ImagePath() && STORY_PRESENT(loader)) {
        picture = loader->LoadFromResources<Platform::PictureResource>(
            ResourcePaths::ChapterPicture(gameMode(), level->Chapter(), *level->ImagePath()));
    }
    levelImage->SetPicture(picture ? picture->path : std::string());
    levelNumber->SetText(std::to_string(level->Number()));
    // Stars and notice are switched from this one flag, so exactly one of the two is set active.
    closed = !PlayableLevel::CanPlay(*level);
    levelSelectButton->SetInteractable(!closed);
    starsRow->SetActive(!closed);
    noVoiceNotice->SetActive(closed);
    RefreshProgress();
    EventDispatcher<OnLevelPassedDispatcheable>::Subscribe(this, &LevelGridComponentViewPresenter::OnLevelPassed);
}

// Reads the stars from the level anew, so it can be called after progress has changed without a
// full Setup. Before Setup there is no level and nothing happens.
void LevelGridComponentViewPresenter::RefreshProgress()
{
    if (!level) {
        return;
    }
    const int possible = level->GetAmountStars();
    const int earned = level->Progress();
    for (std::size_t i = 0; i < emptyStars.size(); ++i) {
        // For a level that can give 3 stars on a card with 5 slots, slots 0 to 2 are shown and 3
        // and 4 hidden. With 2 earned, the loop below shows filled stars 0 and 1.
        emptyStars[i]->SetActive(static_cast<int>(i) < possible);
    }
    for (std::size_t i = 0; i < fullStars.size(); ++i) {
        fullStars[i]->SetActive(static_cast<int>(i) < earned);
    }
}

void LevelGridComponentViewPresenter::OnLevelSelect()
{
    if (onSelect) {
        onSelect(level);
    }
}

void LevelGridComponentViewPresenter::OnLevelPassed(const OnLevelPassedDispatcheable& event)
{
    // The event's value is compared as the number of the level before this one: a value of 4
    // concerns card 5. A closed card ignores it, since passing another level does not make this
    // one playable.
    if (!level || closed || level->Number() != event.Value + 1 || levelSelectButton->InteractableSelf()) {
        return;
    }
    canvasGroup->SetAlpha(1.0f);
    levelSelectButton->SetInteractable(true);
}

STORY_COMPONENT(LevelGridComponentViewPresenter, "LevelGridComponentViewPresenter")
