// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/Animation/AnimationController.h"
#include "Platform/Core/FieldDeclarations.h"
#include "Platform/Core/Handle.h"
#include "Platform/Ui/Button.h"
#include "Platform/Ui/TextLabel.h"

// One answer button of a text selection or questions level: the button
// takes the touch, the label inside it shows the answer.
class TextSelectionOption {
public:
    static void Describe(Platform::FieldList<TextSelectionOption>& fields);

    Platform::Button* Button() const { return optionButton.Get(); }
    Platform::TextLabel* Text() const { return optionText.Get(); }
    // The option's animation, played by the triggers of OptionFeedback.
    Platform::AnimationController* Animator() const { return optionAnimator.Get(); }

private:
    Platform::Ref<Platform::Button> optionButton;
    Platform::Ref<Platform::TextLabel> optionText;
    Platform::Ref<Platform::AnimationController> optionAnimator;
};
