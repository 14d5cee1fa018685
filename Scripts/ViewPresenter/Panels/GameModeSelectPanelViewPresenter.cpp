/*
 * Opens and closes a pop-up through animation triggers and tells an input guard of both. Show
 * activates the object before it starts the opening animation; the back button and the overlay
 * only start the closing one. The object thus stays active until Disable runs, which leaves time
 * for the closing animation.
 */
#include "Scripts/ViewPresenter/Panels/GameModeSelectPanelViewPresenter.h"

#include "Platform/Core/SceneObject.h"
#include "Platform/Core/TypeRegistry.h"
#include "Scripts/Commons/Constants.h"

void GameModeSelectPanelViewPresenter::Describe(Platform::FieldList<GameModeSelectPanelViewPresenter>& fields)
{
    // Show and Disable are declared by name along with the fields, as they are also meant to be
    // run from outside the code, Disable by the closing animation.
    fields.Field("grayOverlayButton", &GameModeSelectPanelViewPresenter::grayOverlayButton)
        .Field("backButton", &GameModeSelectPanelViewPresenter::backButton)
        .Field("animationController", &GameModeSelectPanelViewPresenter::animationController)
        .Field("inputGuard", &GameModeSelectPanelViewPresenter::inputGuard)
        .Operation("Show", &GameModeSelectPanelViewPresenter::Show)
        .Operation("Disable", &GameModeSelectPanelViewPresenter::Disable);
}

void GameModeSelectPanelViewPresenter::OnCreated()
{
    grayOverlayButton->onClick.Bind(this, &GameModeSelectPanelViewPresenter::OnBackButton);
    backButton->onClick.Bind(this, &GameModeSelectPanelViewPresenter::OnBackButton);
}

void GameModeSelectPanelViewPresenter::Show()
{
    // The screen starts hidden, and an animation only plays on a shown object.
    Owner().SetActive(true);
    // Clears a closing request that may still be waiting, so it cannot close the panel just
    // opened.
    animationController->ResetTrigger(Constants::ANIMATION_DISABLE_TRIGGER);
    animationController->SetTrigger(Constants::ANIMATION_ENABLE_TRIGGER);
    inputGuard->Hold();
}

void GameModeSelectPanelViewPresenter::OnBackButton()
{
    inputGuard->Block();
    // The reverse of Show: an opening still waiting must not compete with the closing.
    animationController->ResetTrigger(Constants::ANIMATION_ENABLE_TRIGGER);
    animationController->SetTrigger(Constants::ANIMATION_DISABLE_TRIGGER);
}

void GameModeSelectPanelViewPresenter::Disable() { Owner().SetActive(false); }

STORY_COMPONENT(GameModeSelectPanelViewPresenter, "GameModeSelectPanelViewPresenter")
