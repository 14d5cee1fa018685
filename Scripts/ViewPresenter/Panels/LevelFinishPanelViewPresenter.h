// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/Animation/AnimationController.h"
#include "Platform/Core/Behaviour.h"
#include "Platform/Core/FieldDeclarations.h"
#include "Platform/Core/Handle.h"
#include "Platform/Core/Math.h"
#include "Platform/Core/SceneObject.h"
#include "Platform/Ui/Button.h"
#include "Platform/Ui/ImageWidget.h"
#include "Platform/Ui/KeyShortcut.h"
#include "Platform/Ui/TextLabel.h"
#include "Scripts/Model/GameMode.h"
#include "Scripts/ViewPresenter/Components/GameModeKidOption.h"
#include "Scripts/ViewPresenter/Components/InputGuard.h"
#include "Scripts/ViewPresenter/Components/StarComponentViewPresenter.h"

#include <functional>
#include <vector>

// The card shown over a finished level: its stars, a kid picture chosen by
// the collection and by how good the result was, and the buttons to play
// again, go back to the level select, or play the next level. After a play
// without stars, playing again is the way on: Restart is lit, pulses a few
// times and is what Enter presses, and a short "Try again!" is shown and,
// while read-aloud is on, said.
class LevelFinishPanelViewPresenter : public Platform::Behaviour {
public:
    static const Platform::Color NON_INTERACTABLE_COLOR;

    static void Describe(Platform::FieldList<LevelFinishPanelViewPresenter>& fields);

    void Setup(int maxAmountStars, int obtainedStars, bool canGoToNextLevel, std::function<void()> onRestart,
               std::function<void()> onLevelSelect, std::function<void()> onNext);
    // Hides the card at once, without animation.
    void Disable();

protected:
    void OnCreated() override;

private:
    void OnClose();
    void OnRestartButton();
    void OnLevelSelectButton();
    void OnNextButton();
    void ShowWayOn(bool tryAgain);
    Platform::ImageWidget* ShowKidImage(GameMode mode);

    static GameMode gameMode();

    Platform::Ref<Platform::SceneObject> panel;
    Platform::Ref<Platform::AnimationController> panelAnimator;
    Platform::Ref<Platform::ImageWidget> kidImage;
    Platform::Ref<Platform::ImageWidget> kidAnimalsImage;
    Platform::Ref<Platform::ImageWidget> kidCountriesImage;
    Platform::Ref<Platform::ImageWidget> kidBibleImage;
    std::vector<GameModeKidOption> gameModeKidImages;
    std::vector<Platform::Ref<Platform::SceneObject>> starSlots;
    std::vector<Platform::Ref<StarComponentViewPresenter>> starComponentViewPresenters;
    Platform::Ref<Platform::Button> restartButton;
    Platform::Ref<Platform::Button> levelSelectButton;
    Platform::Ref<Platform::Button> nextButton;
    Platform::Ref<Platform::AnimationController> restartAnimator;
    Platform::Ref<Platform::KeyShortcut> restartShortcut;
    Platform::Ref<Platform::KeyShortcut> nextShortcut;
    Platform::Ref<Platform::TextLabel> tryAgainText;
    Platform::Ref<InputGuard> inputGuard;
    std::function<void()> onRestart;
    std::function<void()> onLevelSelect;
    std::function<void()> onNext;
};
