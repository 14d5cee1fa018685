// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/Ui/Graphic.h"

#include "Platform/Core/Engine.h"
#include "Platform/Core/SceneObject.h"
#include "Platform/Core/TypeRegistry.h"
#include "Platform/Ui/Geometry.h"
#include "Platform/Ui/Selectable.h"

namespace Platform {

// Keeps the colour, touch and visibility state that drawing widgets share, and asks for a frame
// when the colour or visibility is set. The tint is never stored: DrawColor reads it from its
// source at each call.
void Graphic::Describe(FieldList<Graphic>& fields)
{
    fields.Field("color", &Graphic::color).Field("touchable", &Graphic::touchable);
}

void Graphic::Redraw()
{
    // On an object that is not live the value is still stored, but no frame is requested.
    if (Owner().IsLive()) {
        GetEngine().RequestFrame();
    }
}

void Graphic::SetColor(Color value)
{
    color = value;
    Redraw();
}

void Graphic::SetTouchable(bool value) { touchable = value; }

void Graphic::SetShown(bool value)
{
    shown = value;
    Redraw();
}

void Graphic::SetTintSource(Selectable* source) { tintSource = source; }

Color Graphic::DrawColor() const
{
    Selectable* source = tintSource.Get();
    return source ? Multiplied(color, source->CurrentTint()) : color;
}

}  // namespace Platform
