// SPDX-License-Identifier: GPL-3.0-or-later
#include "Scripts/ViewPresenter/Components/TextSelectionOption.h"

#include "Platform/Core/TypeRegistry.h"

// Registers an answer option's button, label and animator by name; the class has no setters, and
// its getters only hand these references out.
void TextSelectionOption::Describe(Platform::FieldList<TextSelectionOption>& fields)
{
    fields.Field("optionButton", &TextSelectionOption::optionButton)
        .Field("optionText", &TextSelectionOption::optionText)
        .Field("optionAnimator", &TextSelectionOption::optionAnimator);
}
