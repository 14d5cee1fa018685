// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/Core/Behaviour.h"
#include "Platform/Core/FieldDeclarations.h"
#include "Platform/Core/Handle.h"
#include "Platform/Ui/KeyboardTarget.h"
#include "Platform/Ui/PointerHandler.h"

namespace Platform {

class Graphic;

// Base of what a finger can work: buttons, toggles, text fields. It shows
// its state by tinting its target graphic (the first graphic on its object
// unless set): normalColor, pressedColor while pressed, disabledColor when
// switched off (not interactable itself, or inside a group opacity that is
// not interactable). A switched-off one still takes the touches that land
// on it, so they never reach what lies behind.
class Selectable : public Behaviour, public PointerHandler {
public:
    static void Describe(FieldList<Selectable>& fields);

    // Its own switch, as the scene or SetInteractable left it.
    bool InteractableSelf() const { return interactable; }
    void SetInteractable(bool value);
    // Switched on itself, and every enabled group opacity above it lets it
    // work (up to a group that ignores the groups above it).
    bool InteractableInHierarchy() const;
    bool IsPressed() const { return pressed; }
    Color CurrentTint() const;
    Graphic* TargetGraphic() const;

    // What a click does, from the keyboard (Enter or Space on the focus ring).
    void Press();
    // A key while the focus ring is on it; true when it used the key (a
    // slider takes the arrows), false to let the ring move.
    virtual bool OnFocusedKey(Key) { return false; }

    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event) override;
    void OnPointerClick(const PointerEvent& event) override;

protected:
    Selectable() = default;
    void OnEnabled() override;
    void OnDisabled() override;
    // A click while interactable.
    virtual void OnClick(const PointerEvent&) {}
    void Redraw();

private:
    bool interactable = true;
    Ref<Graphic> targetGraphic;
    Color normalColor{1.0f, 1.0f, 1.0f, 1.0f};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    bool pressed = false;
};

}  // namespace Platform
