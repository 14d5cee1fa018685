// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/Core/FrameTask.h"
#include "Platform/Core/Handle.h"
#include "Platform/Ui/KeyboardTarget.h"
#include "Platform/Ui/OverlayDrawer.h"
#include "Platform/Ui/Selectable.h"
#include "Platform/Ui/UiEvent.h"

#include <string>

namespace Platform {

class Graphic;
class TextLabel;

// A line of text the player types. A click gives it the keyboard (the
// system's text input switches on and a caret shows, blinking for
// BLINK_SECONDS after each touch or key, steady when the field took the
// keyboard by itself as its screen opened, so a screen at rest draws nothing); typing
// inserts at the caret, within characterLimit characters (0: no limit) and,
// with digitsOnly, digits only. Enter, a press elsewhere or another
// field taking the keyboard end the editing: onEndEdit is raised once with
// the text. Escape cancels it: the text goes back to what it was when the
// field took the keyboard, and onCancel is raised in place of onEndEdit. Setting the text from code raises nothing. `textLabel` shows
// the text; `placeholder` shows while the text is empty.
class TextInputField : public Selectable, public KeyboardTarget, public OverlayDrawer {
public:
    static void Describe(FieldList<TextInputField>& fields);
    static constexpr float BLINK_SECONDS = 10.0f;

    const std::string& Text() const { return text; }
    void SetText(std::string value);
    bool IsFocused() const { return focused; }
    // Takes the keyboard as a click would.
    void Focus();
    std::size_t CaretIndex() const { return caret; }  // in bytes
    TextLabel* Label() const;

    UiEvent<const std::string&> onValueChanged;
    UiEvent<const std::string&> onEndEdit;
    UiEvent<> onCancel;

    void OnTextInput(const std::string& utf8) override;
    void OnKey(Key key) override;
    void OnFocusGained() override;
    void OnFocusLost(bool quietly) override;
    Rect FocusArea() const override;
    bool TakesDigitsOnly() const override { return digitsOnly; }
    void DrawOverChildren(DrawContext& context) override;

protected:
    void OnEnabled() override;
    void OnDisabled() override;
    void OnClick(const PointerEvent&) override;

private:
    std::string Accepted(const std::string& typed, std::size_t room) const;
    void ShowText();
    void RestartBlink(bool blinking);

    std::string text;
    std::string textAtFocus;
    Ref<TextLabel> textLabel;
    Ref<Graphic> placeholder;
    int characterLimit = 0;
    bool digitsOnly = false;
    Color caretColor{0.15f, 0.15f, 0.15f, 1.0f};
    float caretWidth = 3.0f;

    bool focused = false;
    std::size_t caret = 0;
    bool caretShown = true;
    FrameTaskId blink;
};

}  // namespace Platform
