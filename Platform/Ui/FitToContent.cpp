// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/Ui/FitToContent.h"

#include "Platform/Core/TypeRegistry.h"

// Offers one switch per axis; unless the fields say otherwise, height is fitted and width is not.
void Platform::FitToContent::Describe(FieldList<FitToContent>& fields)
{
    fields.Field("fitWidth", &FitToContent::fitWidth)
        .Field("fitHeight", &FitToContent::fitHeight);
}

STORY_COMPONENT(Platform::FitToContent, "FitToContent")
