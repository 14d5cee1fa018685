/*
 * Turns a tap on one collection into the move from the game mode screen to the level select
 * screen. The chosen mode travels through the instance locator, not as an argument to Setup.
 */
#include "Scripts/ViewPresenter/Components/GameModeSelectItemViewPresenter.h"

#include "Platform/Core/SceneObject.h"
#include "Platform/Core/TypeRegistry.h"
#include "Scripts/Shared/DependencyInjection/InstanceLocator.h"
#include "Scripts/ViewPresenter/Panels/LevelSelectPanelViewPresenter.h"

void GameModeSelectItemViewPresenter::Describe(Platform::FieldList<GameModeSelectItemViewPresenter>& fields)
{
    fields.Field("gameMode", &GameModeSelectItemViewPresenter::gameMode)
        .Field("selectButton", &GameModeSelectItemViewPresenter::selectButton)
        .Field("gameModeSelectScreen", &GameModeSelectItemViewPresenter::gameModeSelectScreen)
        .Field("levelSelectScreen", &GameModeSelectItemViewPresenter::levelSelectScreen);
}

void GameModeSelectItemViewPresenter::OnCreated()
{
    selectButton->onClick.Bind(this, &GameModeSelectItemViewPresenter::OnSelectButton);
}

void GameModeSelectItemViewPresenter::OnSelectButton()
{
    // Bound before the screens change, so the chosen mode is already in place when the level
    // select is activated and set up.
    Shared::DependencyInjection::InstanceLocator::Bind<GameMode>(gameMode, true);
    gameModeSelectScreen->SetActive(false);
    levelSelectScreen->SetActive(true);
    // A screen without this component is still opened, just without the setup call.
    if (auto* levelSelect = levelSelectScreen->GetComponent<LevelSelectPanelViewPresenter>()) {
        levelSelect->Setup();
    }
}

STORY_COMPONENT(GameModeSelectItemViewPresenter, "GameModeSelectItemViewPresenter")
