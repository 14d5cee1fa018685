// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/Ui/Slider.h"

#include "Platform/Core/SceneObject.h"
#include "Platform/Core/TypeRegistry.h"
#include "Platform/Ui/LayoutRect.h"
#include "Platform/Ui/Screen.h"

#include <algorithm>
#include <cmath>

namespace Platform {

namespace {
// Whole hundredths: what the label shows is what is kept.
float Hundredths(float value) { return std::round(std::clamp(value, 0.0f, 1.0f) * 100.0f) / 100.0f; }
}  // namespace

void Slider::Describe(FieldList<Slider>& fields)
{
    fields.Inherit<Selectable>()
        .Field("value", &Slider::value)
        .Field("step", &Slider::step)
        .Field("trackRect", &Slider::trackRect)
        .Field("fillRect", &Slider::fillRect)
        .Field("handleRect", &Slider::handleRect);
}

void Slider::SetValue(float newValue) { Apply(newValue, true); }

void Slider::SetValueWithoutNotify(float newValue) { Apply(newValue, false); }

// Rounds before comparing, so a finger moving within the same hundredth (0.50 to 0.503) causes no
// redraw and no event. The value is stored and shown before listeners run, so one that sets the
// same value again stops at the comparison.
void Slider::Apply(float newValue, bool notify)
{
    float kept = Hundredths(newValue);
    if (kept == value) {
        return;
    }
    value = kept;
    ShowValue();
    if (notify) {
        onValueChanged.Invoke(value);
    }
}

void Slider::ShowValue()
{
    // Only the horizontal anchors follow the value; the vertical ones stay as they were. At 0.3
    // the fill spans 0 to 0.3 and both handle anchors sit at 0.3.
    if (LayoutRect* fill = fillRect.Get()) {
        fill->SetAnchors({0.0f, fill->AnchorMin().y}, {value, fill->AnchorMax().y});
    }
    if (LayoutRect* handle = handleRect.Get()) {
        handle->SetAnchors({value, handle->AnchorMin().y}, {value, handle->AnchorMax().y});
    }
    Redraw();
}

void Slider::OnEnabled()
{
    Selectable::OnEnabled();
    // The scene's value may lie outside 0 to 1 or between hundredths. It is corrected before it is
    // shown, without an event.
    value = Hundredths(value);
    ShowValue();
}

bool Slider::OnFocusedKey(Key key)
{
    if (!InteractableInHierarchy()) {
        return false;
    }
    switch (key) {
    case Key::Left:
        // Stepping past an end is clamped, 0.02 less 0.05 giving 0. The key still counts as used
        // there, so the focus ring stays.
        SetValue(value - step);
        return true;
    case Key::Right:
        SetValue(value + step);
        return true;
    case Key::Home:
        SetValue(0.0f);
        return true;
    case Key::End:
        SetValue(1.0f);
        return true;
    default:
        return false;
    }
}

void Slider::FollowPointer(const PointerEvent& event)
{
    Screen* screen = Screen::Current();
    if (!screen || !InteractableInHierarchy()) {
        return;
    }
    LayoutRect* along = trackRect.Get();
    auto track = screen->WindowRectOf(along ? along->Owner() : Owner());
    // Also keeps the division below from a zero width.
    if (!track || track->width <= 0.0f) {
        return;
    }
    // With a track at x 100 and 300 wide, a touch at 250 gives 0.5; one beyond either end is
    // clamped.
    SetValue((event.position.x - track->x) / track->width);
}

void Slider::OnPointerDown(const PointerEvent& event)
{
    Selectable::OnPointerDown(event);
    FollowPointer(event);
}

void Slider::OnBeginDrag(const PointerEvent& event) { FollowPointer(event); }

void Slider::OnDrag(const PointerEvent& event) { FollowPointer(event); }

}  // namespace Platform

STORY_COMPONENT(Platform::Slider, "Slider")
