// SPDX-License-Identifier: GPL-3.0-or-later
#include "Scripts/ViewPresenter/Components/ImageSelectionOption.h"

#include "Platform/Core/TypeRegistry.h"

// Lists the three references of a picture option, its button, image and animator, under their
// names in authored data.
void ImageSelectionOption::Describe(Platform::FieldList<ImageSelectionOption>& fields)
{
    fields.Field("optionButton", &ImageSelectionOption::optionButton)
        .Field("optionImage", &ImageSelectionOption::optionImage)
        .Field("optionAnimator", &ImageSelectionOption::optionAnimator);
}
