// SPDX-License-Identifier: GPL-3.0-or-later
#include "Scripts/ViewPresenter/Components/NamedPictureOption.h"

#include "Platform/Core/TypeRegistry.h"

// Lists the option's button, picture, animation, speaker and word label by name, so that code
// holding the field list can reach these private handles.
void NamedPictureOption::Describe(Platform::FieldList<NamedPictureOption>& fields)
{
    fields.Field("optionButton", &NamedPictureOption::optionButton)
        .Field("optionImage", &NamedPictureOption::optionImage)
        .Field("optionAnimator", &NamedPictureOption::optionAnimator)
        .Field("speakerButton", &NamedPictureOption::speakerButton)
        .Field("nameText", &NamedPictureOption::nameText);
}
