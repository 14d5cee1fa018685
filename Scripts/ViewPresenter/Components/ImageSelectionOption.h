// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/Animation/AnimationController.h"
#include "Platform/Core/FieldDeclarations.h"
#include "Platform/Core/Handle.h"
#include "Platform/Ui/Button.h"
#include "Platform/Ui/ImageWidget.h"

// One picture button of an image selection level: the button takes the
// touch, the image inside it shows the picture.
class ImageSelectionOption {
public:
    static void Describe(Platform::FieldList<ImageSelectionOption>& fields);

    Platform::Button* Button() const { return optionButton.Get(); }
    Platform::ImageWidget* Image() const { return optionImage.Get(); }
    // The option's animation, played by the triggers of OptionFeedback.
    Platform::AnimationController* Animator() const { return optionAnimator.Get(); }

private:
    Platform::Ref<Platform::Button> optionButton;
    Platform::Ref<Platform::ImageWidget> optionImage;
    Platform::Ref<Platform::AnimationController> optionAnimator;
};
