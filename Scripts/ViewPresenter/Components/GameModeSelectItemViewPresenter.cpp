// SPDX-License-Identifier: GPL-3.0-or-later
#include "Scripts/ViewPresenter/Components/GameModeSelectItemViewPresenter.h"

#include "Platform/Core/SceneObject.h"
#include "Platform/Core/TypeRegistry.h"

// Reports its own authored game mode when its button is tapped. The button is bound on creation
// and the callback arrives separately through Setup, so either may come first.
void GameModeSelectItemViewPresenter::Describe(Platform::FieldList<GameModeSelectItemViewPresenter>& fields)
{
    fields.Field("gameMode", &GameModeSelectItemViewPresenter::gameMode).Field("selectButton", &GameModeSelectItemViewPresenter::selectButton);
}

void GameModeSelectItemViewPresenter::Setup(std::function<void(GameMode)> select) { onSelect = std::move(select); }

void GameModeSelectItemViewPresenter::OnCreated()
{
    selectButton->onClick.Bind(this, &GameModeSelectItemViewPresenter::OnSelectButton);
}

void GameModeSelectItemViewPresenter::OnSelectButton()
{
    // Before Setup the callback is empty, and calling an empty std::function throws.
    if (onSelect) {
        onSelect(gameMode);
    }
}

STORY_COMPONENT(GameModeSelectItemViewPresenter, "GameModeSelectItemViewPresenter")
