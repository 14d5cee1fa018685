// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/Animation/AnimationController.h"
#include "Platform/Core/FieldDeclarations.h"
#include "Platform/Core/Handle.h"
#include "Platform/Ui/Button.h"
#include "Platform/Ui/ImageWidget.h"
#include "Platform/Ui/TextLabel.h"

// One picture button with a speaker that says the picture's word: the
// button takes the answer, the speaker inside it only names the picture.
// The word's label is never shown: only the voice reads it.
class NamedPictureOption {
public:
    static void Describe(Platform::FieldList<NamedPictureOption>& fields);

    Platform::Button* Button() const { return optionButton.Get(); }
    Platform::ImageWidget* Image() const { return optionImage.Get(); }
    Platform::AnimationController* Animator() const { return optionAnimator.Get(); }
    Platform::Button* Speaker() const { return speakerButton.Get(); }
    Platform::TextLabel* Name() const { return nameText.Get(); }

private:
    Platform::Ref<Platform::Button> optionButton;
    Platform::Ref<Platform::ImageWidget> optionImage;
    Platform::Ref<Platform::AnimationController> optionAnimator;
    Platform::Ref<Platform::Button> speakerButton;
    Platform::Ref<Platform::TextLabel> nameText;
};
