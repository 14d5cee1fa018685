// SPDX-License-Identifier: GPL-3.0-or-later
#include "Scripts/ViewPresenter/Components/TileSlot.h"

#include "Platform/Core/TypeRegistry.h"

// Registers the slot's face and text by name; the slot's scene object is reached through the face.
void TileSlot::Describe(Platform::FieldList<TileSlot>& fields)
{
    fields.Field("slotFace", &TileSlot::slotFace).Field("slotText", &TileSlot::slotText);
}
