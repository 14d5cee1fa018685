#pragma once

#include "Platform/Animation/AnimationController.h"
#include "Platform/Core/Behaviour.h"
#include "Platform/Core/FieldDeclarations.h"
#include "Platform/Core/Handle.h"
#include "Platform/Ui/Button.h"
#include "Scripts/ViewPresenter/Components/InputGuard.h"

// The pop-up that lists the content collections; its items bind one and open
// the level select. The overlay and the back button close it without a choice.
class GameModeSelectPanelViewPresenter : public Platform::Behaviour {
public:
    // Shows the panel and plays its opening animation.
    void Show();
    // Run by the closing animation at its end.
    void Disable();

    static void Describe(Platform::FieldList<GameModeSelectPanelViewPresenter>& fields);

protected:
    void OnCreated() override;

private:
    void OnBackButton();

    Platform::Ref<Platform::Button> grayOverlayButton;
    Platform::Ref<Platform::Button> backButton;
    Platform::Ref<Platform::AnimationController> animationController;
    Platform::Ref<InputGuard> inputGuard;
};
