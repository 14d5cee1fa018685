#pragma once

#include "Platform/Core/FieldDeclarations.h"
#include "Platform/Core/Handle.h"
#include "Scripts/ViewPresenter/Components/InputGuard.h"
#include "Scripts/ViewPresenter/Panels/LevelKindPanel.h"

#include <cstdint>
#include <functional>

namespace Platform {
class AnimationController;
class Button;
}  // namespace Platform
namespace Shared::Audio {
class AudioService;
}

// What the two selection levels share: every wrong option costs a star and
// is switched off, and the host learns the result once, when the right
// option is touched or no star is left, after the option's feedback.
class SelectionLevelPanel : public LevelKindPanel {
public:
    static void Describe(Platform::FieldList<SelectionLevelPanel>& fields);

protected:
    // A new play: `stars` to lose, `finished` to tell.
    void Begin(std::int32_t stars, std::function<void(int)> finished);
    void OnCorrectOption(Platform::AnimationController* animator);
    void OnIncorrectOption(Platform::Button& button, Platform::AnimationController* animator);

private:
    void FinishAfterFeedback(int stars);
    static Platform::Ref<Shared::Audio::AudioService> audioService();

    Platform::Ref<InputGuard> inputGuard;
    // How long a child sees the last answer's feedback before the finish card.
    float feedbackSeconds = 0.7f;
    std::function<void(int)> onLevelFinished;
    std::int32_t amountStars = 0;
};
