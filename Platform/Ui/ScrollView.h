// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/Core/Behaviour.h"
#include "Platform/Core/FieldDeclarations.h"
#include "Platform/Core/Handle.h"
#include "Platform/Ui/DragHandler.h"
#include "Platform/Ui/Geometry.h"
#include "Platform/Ui/UiEvent.h"

#include <vector>

namespace Platform {

class LayoutRect;

enum class MovementType { Unrestricted, Elastic, Clamped };

template <>
struct EnumNames<MovementType> {
    static constexpr std::array<std::pair<std::string_view, MovementType>, 3> names{
        {{"Unrestricted", MovementType::Unrestricted}, {"Elastic", MovementType::Elastic}, {"Clamped", MovementType::Clamped}}};
};

// Moves its content (a child rectangle of the viewport, the scroll view's
// own rectangle unless set) under a dragging finger, along the allowed
// axes. Released, the content glides on with its velocity, slowing down by
// decelerationRate per second, while inertia is on; with elastic movement
// the content can be pulled past its edges and springs back in
// `elasticity` seconds. The drawing and touches of the content are clipped
// to the viewport. Velocity is in layout units per second; the normalised
// position is 0 at the left / bottom end and 1 at the right / top end.
//
// The moments a scroll view works in (drag begin, drag, drag end, after
// each frame, the layout rebuild, disabled, destroyed) are virtual, so a
// derived scroll view can add to them after running these.
class ScrollView : public Behaviour, public DragHandler {
public:
    static void Describe(FieldList<ScrollView>& fields);

    LayoutRect* Content() const;
    void SetContent(LayoutRect* value);
    // The viewport's rectangle (the own one when none is set).
    LayoutRect* Viewport() const;

    Vec2 Velocity() const { return velocity; }
    void SetVelocity(Vec2 value);
    bool Inertia() const { return inertia; }
    void SetInertia(bool value) { inertia = value; }
    bool Horizontal() const { return horizontal; }
    bool Vertical() const { return vertical; }
    bool IsDragging() const { return dragging; }
    MovementType Movement() const { return movementType; }

    // As the last layout pass placed the content, with what moved it since
    // (a layout change shows after the next pass).
    Vec2 NormalizedPosition() const;
    void SetNormalizedPosition(Vec2 value);
    float HorizontalNormalizedPosition() const { return NormalizedPosition().x; }
    float VerticalNormalizedPosition() const { return NormalizedPosition().y; }
    void SetHorizontalNormalizedPosition(float value);
    void SetVerticalNormalizedPosition(float value);
    void StopMovement();
    // Moves the content the least that shows `child` (a rectangle inside the
    // content) wholly in the viewport, along the allowed axes; a child larger
    // than the viewport shows from its start. Stops any glide.
    void ScrollIntoView(const LayoutRect& child);

    // The content's rectangle and the viewport's, in viewport units.
    Rect ContentBounds() const;
    Rect ViewBounds() const;

    // Raised with the normalised position when the content moved.
    UiEvent<Vec2> onValueChanged;

    void OnBeginDrag(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;
    void OnEndDrag(const PointerEvent& event) override;
    void OnScroll(const PointerEvent& event) override;

    // For the layout pass: whether the content's or the viewport's size
    // changed since the last call.
    bool TakeLayoutChange();

protected:
    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override;
    void OnAfterFrame() override;
    void OnLayoutRebuild(LayoutPhase phase) override;

private:
    struct Bounds {
        Rect view;
        Rect content;
        Vec2 contentUnitsPerViewUnit{1.0f, 1.0f};
        bool valid = false;
    };
    Bounds MeasureBounds() const;
    // How far the content must move (viewport units) to be back inside, if moved by `delta` (content units).
    Vec2 OffsetToFit(const Bounds& bounds, Vec2 delta) const;
    bool AxisOn(int axis) const { return axis == 0 ? horizontal : vertical; }
    void MoveContent(Vec2 position);
    void SetNormalizedOnAxis(int axis, float value);
    Vec2 PointerInView(const PointerEvent& event) const;

    Ref<LayoutRect> content;
    Ref<LayoutRect> viewport;
    bool horizontal = false;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f;
    float scrollSensitivity = 1.0f;

    Vec2 velocity;
    bool dragging = false;
    int dragPointer = -1;
    Vec2 pointerStart;
    Vec2 contentStart;
    // The content's position at the drag's latest moves, with their times:
    // the speed at the release is measured over the last tenth of a second
    // of the finger's own moves, however many of them one frame took in.
    struct DragSample {
        double time = 0.0;
        Vec2 position;
    };
    std::vector<DragSample> dragSamples;
    Vec2 previousPosition;
    Vec2 lastContentSize;
    Vec2 lastViewSize;
    bool hasPrevious = false;
};

}  // namespace Platform
