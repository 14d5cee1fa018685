// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/Core/FieldDeclarations.h"
#include "Platform/Core/Handle.h"
#include "Scripts/Model/LevelAttempt.h"
#include "Scripts/ViewPresenter/Components/InputGuard.h"
#include "Scripts/ViewPresenter/Panels/LevelKindPanel.h"

#include <functional>

namespace Platform {
class AnimationController;
class Button;
}  // namespace Platform
namespace Shared::Audio {
class AudioService;
}

// What the two selection levels share: every wrong option touched is
// switched off, its star lost (the level's attempt keeps the score), and the
// host learns the result once, when the attempt ends, after the option's
// feedback. A play lost on the last wrong option shows the right one lit
// before it ends, so that no level ends without its answer seen.
class SelectionLevelPanel : public LevelKindPanel {
public:
    static void Describe(Platform::FieldList<SelectionLevelPanel>& fields);

protected:
    // A new play of `level`: `finished` to tell.
    void Begin(const Level& level, std::function<void(int)> finished);
    void OnCorrectOption(Platform::AnimationController* animator);
    // `rightOption`: the animator of the option showing the right answer.
    void OnIncorrectOption(Platform::Button& button, Platform::AnimationController* animator,
                           Platform::AnimationController* rightOption);

private:
    void FinishAfter(float seconds, int stars);
    static Platform::Ref<Shared::Audio::AudioService> audioService();

    Platform::Ref<InputGuard> inputGuard;
    // How long a child sees the last answer's feedback before the finish card.
    float feedbackSeconds = 0.7f;
    // How long the right option stays lit after the last wrong one.
    float revealSeconds = 1.0f;
    std::function<void(int)> onLevelFinished;
    LevelAttempt attempt{LevelScoring::WrongTouchCostsAStar, 0};
};
