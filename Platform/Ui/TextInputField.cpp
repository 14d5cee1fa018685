// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/Ui/TextInputField.h"

#include "Platform/Core/SceneObject.h"
#include "Platform/Core/TypeRegistry.h"
#include "Platform/Ui/DrawContext.h"
#include "Platform/Ui/LayoutRect.h"
#include "Platform/Ui/Screen.h"
#include "Platform/Ui/TextLabel.h"
#include "Platform/Ui/TextLayout.h"
#include "Platform/Ui/UiBackend.h"

#include <algorithm>

namespace Platform {

namespace {
// Flips the caret twice a second, on real time, for `flips` flips; the
// caret is left shown. A field left alone then costs no frame.
class BlinkTask final : public FrameTask {
public:
    BlinkTask(std::function<void()> flip, int flips) : flip(std::move(flip)), flipsLeft(flips) {}
    // The first call only begins the wait, and each later one flips. With two flips the calls
    // return true, true, false; with none the task ends at once.
    bool MoveNext() override
    {
        if (started) {
            flip();
            --flipsLeft;
        }
        started = true;
        return flipsLeft > 0;
    }
    const WaitInstruction* Current() const override { return &wait; }

private:
    std::function<void()> flip;
    WaitInstruction wait = WaitInstruction::ForRealSeconds(0.5);
    bool started = false;
    int flipsLeft;
};

// Steps back over UTF-8 continuation bytes (binary 10xxxxxx), so the result is the start of a
// character. In "aé", three bytes long, it goes from 3 to 1, then to 0.
std::size_t PreviousCharacter(const std::string& text, std::size_t at)
{
    if (at == 0) {
        return 0;
    }
    --at;
    while (at > 0 && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) {
        --at;
    }
    return at;
}

// The counterpart forwards: in "aé" it goes from 1 to 3, past both bytes of the "é". At the end it
// stays at the size.
std::size_t NextCharacter(const std::string& text, std::size_t at)
{
    if (at >= text.size()) {
        return text.size();
    }
    ++at;
    while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) {
        ++at;
    }
    return at;
}
}  // namespace

void TextInputField::Describe(FieldList<TextInputField>& fields)
{
    fields.Inherit<Selectable>()
        .Field("text", &TextInputField::text)
        .Field("textLabel", &TextInputField::textLabel, Optional)
        .Field("placeholder", &TextInputField::placeholder, Optional)
        .Field("characterLimit", &TextInputField::characterLimit)
        .Field("digitsOnly", &TextInputField::digitsOnly)
        .Field("caretColor", &TextInputField::caretColor)
        .Field("caretWidth", &TextInputField::caretWidth);
}

TextLabel* TextInputField::Label() const { return textLabel.Get(); }

// `room` counts characters, not bytes, and only a kept character uses it up: with digitsOnly and
// room for 2, "1a2b3" gives "12".
std::string TextInputField::Accepted(const std::string& typed, std::size_t room) const
{
    std::string result;
    std::size_t at = 0;
    while (at < typed.size() && room > 0) {
        std::size_t next = NextCharacter(typed, at);
        std::string character = typed.substr(at, next - at);
        at = next;
        // A line break, a tab or any other control character is no text of a one-line field.
        if (character.size() == 1 && (static_cast<unsigned char>(character[0]) < 0x20 || character[0] == 0x7F)) {
            continue;
        }
        if (digitsOnly && !(character.size() == 1 && character[0] >= '0' && character[0] <= '9')) {
            continue;
        }
        result += character;
        --room;
    }
    return result;
}

// Filters the value as typing does, but raises no onValueChanged.
void TextInputField::SetText(std::string value)
{
    // A limit of zero or less means no limit. The byte count is then room enough, since a text
    // never has more characters than bytes.
    text = Accepted(value, characterLimit > 0 ? static_cast<std::size_t>(characterLimit) : value.size());
    caret = std::min(caret, text.size());
    if (focused) {
        caret = text.size();
    }
    ShowText();
}

void TextInputField::ShowText()
{
    if (TextLabel* label = textLabel.Get()) {
        label->SetText(text);
    }
    if (Graphic* hint = placeholder.Get()) {
        hint->SetShown(text.empty());
    }
    Redraw();
}

void TextInputField::OnEnabled()
{
    Selectable::OnEnabled();
    ShowText();
}

void TextInputField::OnDisabled()
{
    Selectable::OnDisabled();
    // Focus is given up quietly, asking for no onEndEdit. The flag is cleared here as well, so it
    // is right even with no current screen.
    if (focused) {
        if (Screen* screen = Screen::Current()) {
            screen->ClearFocus(true);
        }
        focused = false;
    }
}

void TextInputField::OnClick(const PointerEvent&)
{
    // Focus does nothing when the field already has the focus or cannot take it, so the check
    // below lets a repeated click restart the blinking but not a refused one.
    Focus();
    if (focused) {
        RestartBlink(true);
    }
}

void TextInputField::Focus()
{
    if (focused || !IsActiveAndEnabled() || !InteractableInHierarchy()) {
        return;
    }
    // `focused` is not set here but in OnFocusGained; with no current screen the request is
    // dropped.
    if (Screen* screen = Screen::Current()) {
        screen->SetFocus(this);
    }
}

void TextInputField::OnFocusGained()
{
    focused = true;
    // Kept for Escape, which puts this text back.
    textAtFocus = text;
    caret = text.size();
    // A field focused as its screen opens shows a steady caret until it is touched or typed in.
    RestartBlink(false);
}

void TextInputField::OnFocusLost(bool quietly)
{
    // A second call for the same focus ends here, so onEndEdit is not raised twice.
    if (!focused) {
        return;
    }
    focused = false;
    StopTask(blink);
    Redraw();
    if (!quietly) {
        // The copy keeps the string handed to the listeners unchanged even if one of them calls
        // SetText.
        std::string ended = text;
        onEndEdit.Invoke(ended);
    }
}

void TextInputField::RestartBlink(bool blinking)
{
    // The old task must stop first, or two tasks would flip the same flag. The caret shows at
    // once, so it stays visible while keys are coming in.
    StopTask(blink);
    caretShown = true;
    Redraw();
    if (blinking && IsActiveAndEnabled()) {
        // An even number of flips ends with the caret shown.
        blink = StartTask(std::make_unique<BlinkTask>(
            [this] {
                caretShown = !caretShown;
                Redraw();
            },
            static_cast<int>(BLINK_SECONDS * 2.0f) & ~1));
    }
}

void TextInputField::OnTextInput(const std::string& utf8)
{
    if (!focused) {
        return;
    }
    std::size_t room = utf8.size();
    // With a limit of 10 and 8 characters present, 2 more fit. A text already over the limit gives
    // 0; a plain subtraction would wrap round, as the type is unsigned.
    if (characterLimit > 0) {
        std::size_t have = TextLayout::CharacterCount(text);
        room = have >= static_cast<std::size_t>(characterLimit) ? 0 : static_cast<std::size_t>(characterLimit) - have;
    }
    std::string accepted = Accepted(utf8, room);
    if (accepted.empty()) {
        return;
    }
    text.insert(caret, accepted);
    // The caret is a byte offset, so it moves by the bytes inserted and lands just after them.
    caret += accepted.size();
    ShowText();
    RestartBlink(true);
    std::string changed = text;
    onValueChanged.Invoke(changed);
}

// Editing and caret keys leave the switch for the shared end, which shows the text and restarts
// the blinking; onValueChanged is raised only if the text was edited. Escape and Enter return
// early because they end the editing.
void TextInputField::OnKey(Key key)
{
    if (!focused) {
        return;
    }
    bool edited = false;
    switch (key) {
    case Key::Escape:
        // The old text is back before the focus goes, so whatever runs on the loss already sees
        // it. The quiet way asks for no onEndEdit; onCancel is raised instead, and onValueChanged
        // is not raised for the restored text.
        text = textAtFocus;
        caret = text.size();
        ShowText();
        if (Screen* screen = Screen::Current()) {
            screen->ClearFocus(true);
        } else {
            OnFocusLost(true);
        }
        onCancel.Invoke();
        return;
    case Key::Enter:
        // Not quiet, so the end of editing is told through onEndEdit.
        if (Screen* screen = Screen::Current()) {
            screen->ClearFocus(false);
        } else {
            OnFocusLost(false);
        }
        return;
    case Key::Backspace:
        if (caret > 0) {
            std::size_t start = PreviousCharacter(text, caret);
            text.erase(start, caret - start);
            caret = start;
            edited = true;
        }
        break;
    case Key::Delete:
        if (caret < text.size()) {
            // Removes the whole character after the caret, which keeps its place.
            text.erase(caret, NextCharacter(text, caret) - caret);
            edited = true;
        }
        break;
    case Key::Left:
        caret = PreviousCharacter(text, caret);
        break;
    case Key::Right:
        caret = NextCharacter(text, caret);
        break;
    case Key::Home:
        caret = 0;
        break;
    case Key::End:
        caret = text.size();
        break;
    // These return without touching the text, the caret or the blinking.
    case Key::Tab:
    case Key::BackTab:
    case Key::Up:
    case Key::Down:
    case Key::Space:  // a space comes as typed text
    case Key::FullScreen:
        return;
    }
    ShowText();
    RestartBlink(true);
    if (edited) {
        std::string changed = text;
        onValueChanged.Invoke(changed);
    }
}

Rect TextInputField::FocusArea() const
{
    auto* rect = Owner().GetComponent<LayoutRect>();
    Screen* screen = Screen::Current();
    if (!rect || !screen) {
        return {};
    }
    Rect area = rect->ScreenRect();
    // Turns the vertical axis over: on a screen 600 high, a rectangle at y 100 and 50 high comes
    // out at y 450.
    return {area.x, static_cast<float>(screen->Height()) - area.y - area.height, area.width, area.height};
}

void TextInputField::DrawOverChildren(DrawContext& context)
{
    TextLabel* label = textLabel.Get();
    // The caret is placed from the label's last drawn block, so without one there is nothing to
    // measure against.
    if (!focused || !caretShown || !label || !label->DrawnBlock()) {
        return;
    }
    const TextBlock& block = *label->DrawnBlock();
    float scale = label->DrawnScale();
    float lineWidth = block.lineWidths.empty() ? 0.0f : block.lineWidths.front();
    float lineStart = 0.0f;
    if (block.alignment == HorizontalAlignment::Center) {
        lineStart = (block.width - lineWidth) * 0.5f;
    } else if (block.alignment == HorizontalAlignment::Right) {
        lineStart = block.width - lineWidth;
    }
    std::string before = text.substr(0, std::min(caret, text.size()));
    // The start and the width of the text before the caret are both in block units, so they are
    // added first and scaled together: 60 plus 30 at scale 2 puts the caret 180 from the label's
    // left edge.
    float x = label->DrawnRect().x + (lineStart + context.Metrics().Width(block.style, before)) * scale;
    if (block.lines.size() > 1 || label->Wraps()) {
        // A wrapped text keeps the caret on the first line's measure; fields are one line.
        x = std::min(x, label->DrawnRect().x + label->DrawnRect().width);
    }
    // Follows the frame's scale but is never less than 1, so a small scale cannot make the caret
    // vanish.
    float width = std::max(1.0f, caretWidth * context.Frame().scale.x);
    float height = block.lineHeight * scale;
    context.Fill({x, label->DrawnRect().y, width, height}, caretColor);
}

}  // namespace Platform

STORY_COMPONENT(Platform::TextInputField, "TextInputField")
