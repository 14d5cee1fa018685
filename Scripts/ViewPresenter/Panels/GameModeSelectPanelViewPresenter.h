// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/Core/Behaviour.h"
#include "Platform/Core/FieldDeclarations.h"
#include "Platform/Core/Handle.h"
#include "Platform/Ui/Button.h"
#include "Scripts/Model/GameMode.h"

// The pop-up that lists the content collections; its items bind one and open
// the level select. The overlay and the back button close it without a choice.
class GameModeSelectPanelViewPresenter : public Platform::Behaviour {
public:
    // Opens the panel over the screen shown now.
    void Show();

    static void Describe(Platform::FieldList<GameModeSelectPanelViewPresenter>& fields);

protected:
    void OnCreated() override;

private:
    void OnBackButton();
    void OnSelect(GameMode mode);

    Platform::Ref<Platform::Button> grayOverlayButton;
    Platform::Ref<Platform::Button> backButton;
};
