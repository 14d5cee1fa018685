// SPDX-License-Identifier: GPL-3.0-or-later
#include "Scripts/ViewPresenter/Panels/GameModeSelectPanelViewPresenter.h"

#include "Platform/Core/SceneObject.h"
#include "Platform/Core/TypeRegistry.h"
#include "Platform/Ui/ScreenStack.h"
#include "Scripts/Shared/DependencyInjection/InstanceLocator.h"
#include "Scripts/ViewPresenter/Components/GameModeSelectItemViewPresenter.h"
#include "Scripts/ViewPresenter/Panels/LevelSelectPanelViewPresenter.h"

// Runs the pop-up in which a content collection is picked. Creation ties both buttons to one
// closing handler and gives each item a callback; a tapped item ends in OnSelect, which binds its
// mode in the instance locator and swaps this panel for the level select. Opening, closing and
// swapping all go through the screen stack found from the panel's own object.
void GameModeSelectPanelViewPresenter::Describe(Platform::FieldList<GameModeSelectPanelViewPresenter>& fields)
{
    fields.Field("grayOverlayButton", &GameModeSelectPanelViewPresenter::grayOverlayButton)
        .Field("backButton", &GameModeSelectPanelViewPresenter::backButton)
        .Operation("Show", &GameModeSelectPanelViewPresenter::Show);
}

void GameModeSelectPanelViewPresenter::OnCreated()
{
    grayOverlayButton->onClick.Bind(this, &GameModeSelectPanelViewPresenter::OnBackButton);
    backButton->onClick.Bind(this, &GameModeSelectPanelViewPresenter::OnBackButton);
    for (GameModeSelectItemViewPresenter* item : Owner().GetComponentsInChildren<GameModeSelectItemViewPresenter>(true)) {
        // The callback holds a bare this, so an item must not call it once this panel is gone.
        item->Setup([this](GameMode mode) { OnSelect(mode); });
    }
}

void GameModeSelectPanelViewPresenter::Show() { Platform::ScreenStack::Of(Owner()).Push(Owner()); }

void GameModeSelectPanelViewPresenter::OnBackButton() { Platform::ScreenStack::Of(Owner()).Pop(Owner()); }

// The chosen collection is bound at once; the level select takes this panel's place.
void GameModeSelectPanelViewPresenter::OnSelect(GameMode mode)
{
    Shared::DependencyInjection::InstanceLocator::Bind<GameMode>(mode, true);
    // Setup is not handed the mode, so the binding above is made before the level select is set
    // up.
    Platform::ScreenStack::Of(Owner()).Replace<LevelSelectPanelViewPresenter>(
        Owner(), [](LevelSelectPanelViewPresenter& levelSelect) { levelSelect.Setup(); });
}

STORY_COMPONENT(GameModeSelectPanelViewPresenter, "GameModeSelectPanelViewPresenter")
