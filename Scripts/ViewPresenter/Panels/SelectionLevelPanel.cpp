// SPDX-License-Identifier: GPL-3.0-or-later
#include "Scripts/ViewPresenter/Panels/SelectionLevelPanel.h"

#include "Platform/Animation/AnimationController.h"
#include "Platform/Core/Fault.h"
#include "Platform/Core/TypeRegistry.h"
#include "Platform/Ui/Button.h"
#include "Scripts/Commons/Constants.h"
#include "Scripts/Shared/Audio/AudioService.h"
#include "Scripts/Shared/DependencyInjection/InstanceLocator.h"
#include "Scripts/ViewPresenter/Components/OptionFeedback.h"

// Scores the touches of a selection level and reports its stars. A derived panel calls Begin for
// each play, then passes touches to OnCorrectOption or OnIncorrectOption, which update the
// attempt, show the feedback and, when the play is over, hand the stars to FinishAfter. Begin has
// to come first, since it sets both the attempt and the callback that the later calls use.
void SelectionLevelPanel::Describe(Platform::FieldList<SelectionLevelPanel>& fields)
{
    fields.Field("inputGuard", &SelectionLevelPanel::inputGuard)
        .Field("feedbackSeconds", &SelectionLevelPanel::feedbackSeconds)
        .Field("revealSeconds", &SelectionLevelPanel::revealSeconds);
}

Platform::Ref<Shared::Audio::AudioService> SelectionLevelPanel::audioService()
{
    return Shared::DependencyInjection::InstanceLocator::Get<Shared::Audio::AudioService>();
}

void SelectionLevelPanel::Begin(const Level& level, std::function<void(int)> finished)
{
    attempt = LevelAttempt(level);
    onLevelFinished = std::move(finished);
}

void SelectionLevelPanel::OnIncorrectOption(Platform::Button& button, Platform::AnimationController* animator,
                                            Platform::AnimationController* rightOption)
{
    // Counted before anything else, because Finished and Stars below must include this touch.
    attempt.TouchWrong();
    button.SetInteractable(false);
    OptionFeedback::Show(animator, OptionFeedback::WRONG_TRIGGER);
    if (!attempt.Finished()) {
        if (auto audio = audioService(); STORY_PRESENT(audio)) {
            audio->TriggerSFX(Constants::AUDIO_INCORRECT_SFX_ID, 1);
        }
    } else {
        OptionFeedback::Show(rightOption, OptionFeedback::LIT_TRIGGER);
        FinishAfter(revealSeconds, attempt.Stars());
    }
}

void SelectionLevelPanel::OnCorrectOption(Platform::AnimationController* animator)
{
    attempt.TouchRight();
    OptionFeedback::Show(animator, OptionFeedback::RIGHT_TRIGGER);
    FinishAfter(feedbackSeconds, attempt.Stars());
}

// The shake, the bounce or the lit answer plays out, untouchable, before the host hears the result.
void SelectionLevelPanel::FinishAfter(float seconds, int stars)
{
    // The stars were read before the wait and travel by value. If the panel is hidden or disabled
    // in the meantime, the result is dropped and the host is not called.
    inputGuard->BlockFor(seconds, [this, stars] {
        if (IsActiveAndEnabled() && onLevelFinished) {
            onLevelFinished(stars);
        }
    });
}
