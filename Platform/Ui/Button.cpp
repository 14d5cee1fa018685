// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/Ui/Button.h"

#include "Platform/Core/TypeRegistry.h"

// Declares no field of its own and takes over those of Selectable.
void Platform::Button::Describe(FieldList<Button>& fields) { fields.Inherit<Selectable>(); }

STORY_COMPONENT(Platform::Button, "Button")
