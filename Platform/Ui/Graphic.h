// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/Core/Behaviour.h"
#include "Platform/Core/FieldDeclarations.h"
#include "Platform/Core/Handle.h"
#include "Platform/Core/Math.h"

namespace Platform {

class DrawContext;
class Selectable;

// Base of what draws on an interface object: a colour, and whether touches
// stop at it. A button or toggle shows its state by tinting its graphic;
// a toggle's on and off marks are graphics it shows and hides.
class Graphic : public Behaviour {
public:
    static void Describe(FieldList<Graphic>& fields);

    Color GetColor() const { return color; }
    void SetColor(Color value);
    bool Touchable() const { return touchable; }
    void SetTouchable(bool value);
    // Hidden graphics draw nothing; they still take touches when touchable.
    bool Shown() const { return shown; }
    void SetShown(bool value);

    // The own colour times the tint of the button or toggle it shows.
    Color DrawColor() const;
    void SetTintSource(Selectable* source);

    virtual void Draw(DrawContext& context) = 0;
    // Whether the next Draw paints every pixel of the object's rectangle
    // with a fully opaque colour (what lies beneath cannot show through).
    virtual bool PaintsWholeRectOpaque() const { return false; }

protected:
    Graphic() = default;
    explicit Graphic(bool touchable) : touchable(touchable) {}
    // Asks for a frame, so that the change is drawn.
    void Redraw();

    Color color;
    bool touchable = true;

private:
    bool shown = true;
    Ref<Selectable> tintSource;
};

}  // namespace Platform
