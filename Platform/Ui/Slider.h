// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/Core/Handle.h"
#include "Platform/Ui/DragHandler.h"
#include "Platform/Ui/Selectable.h"
#include "Platform/Ui/UiEvent.h"

namespace Platform {

class LayoutRect;

// A value from 0 to 1 on a horizontal track: a press anywhere on the slider
// or a drag puts the value under the finger, measured along `trackRect`
// (the slider's own rect when not set), in whole hundredths; with the focus ring on it, Left and Right step it by `step`,
// Home and End go to the ends. `fillRect` is stretched from the left to the
// value and `handleRect` is anchored at it. onValueChanged tells every change.
class Slider : public Selectable, public DragHandler {
public:
    static void Describe(FieldList<Slider>& fields);

    float Value() const { return value; }
    // Clamped to 0-1; raises onValueChanged when the value changes.
    void SetValue(float newValue);
    void SetValueWithoutNotify(float newValue);
    float Step() const { return step; }

    UiEvent<float> onValueChanged;

    bool OnFocusedKey(Key key) override;
    void OnPointerDown(const PointerEvent& event) override;
    void OnBeginDrag(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;

protected:
    void OnEnabled() override;

private:
    void Apply(float newValue, bool notify);
    void FollowPointer(const PointerEvent& event);
    void ShowValue();

    float value = 1.0f;
    float step = 0.05f;
    Ref<LayoutRect> trackRect;
    Ref<LayoutRect> fillRect;
    Ref<LayoutRect> handleRect;
};

}  // namespace Platform
