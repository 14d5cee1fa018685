// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/Ui/ScrollView.h"

#include "Platform/Core/Engine.h"
#include "Platform/Core/SceneObject.h"
#include "Platform/Core/TypeRegistry.h"
#include "Platform/Ui/LayoutRect.h"
#include "Platform/Ui/Screen.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Platform {

namespace {
// How far an edge gives when pulled `overStretching` past it.
float RubberDelta(float overStretching, float viewSize)
{
    // Without a size there is nothing to stretch against, and the division below would fail.
    if (viewSize <= 0.0f) {
        return 0.0f;
    }
    float sign = overStretching < 0.0f ? -1.0f : 1.0f;
    // Gives less the further it is pulled and stays below the view's size: with a view of 100, a
    // pull of 100 yields 100 * (1 - 1 / 1.55), about 35.5, and a pull of 200 about 52.4. The sign
    // follows the pull.
    return (1.0f - 1.0f / (std::fabs(overStretching) * 0.55f / viewSize + 1.0f)) * viewSize * sign;
}

// A critically damped spring towards `target`, done in about `smoothTime` seconds.
float SmoothDamp(float current, float target, float& speed, float smoothTime, float dt)
{
    // Keeps the division below finite when the elasticity is set to 0.
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * dt;
    float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (speed + omega * change) * dt;
    // `speed` is both input and output: the caller keeps it between frames, and that is how a
    // throw flows into the spring without a jolt.
    speed = (speed - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    // True when the step reached or passed the target from whichever side it came; stopping there
    // keeps the content from swinging about the edge.
    if ((target - current > 0.0f) == (output > target)) {
        output = target;
        speed = 0.0f;
    }
    return output;
}

// Distances up to this count as none. Rounding would otherwise leave a tiny offset that keeps
// asking for frames.
const float kSettled = 0.01f;
// How far back a release looks for the finger's speed (seconds).
const double kSpeedWindow = 0.1;
}  // namespace

void ScrollView::Describe(FieldList<ScrollView>& fields)
{
    fields.Field("content", &ScrollView::content, Optional)
        .Field("viewport", &ScrollView::viewport, Optional)
        .Field("horizontal", &ScrollView::horizontal)
        .Field("vertical", &ScrollView::vertical)
        .Field("movementType", &ScrollView::movementType)
        .Field("elasticity", &ScrollView::elasticity)
        .Field("inertia", &ScrollView::inertia)
        .Field("decelerationRate", &ScrollView::decelerationRate)
        .Field("scrollSensitivity", &ScrollView::scrollSensitivity);
}

LayoutRect* ScrollView::Content() const { return content.Get(); }

// Forgetting the previous position keeps OnAfterFrame from reporting the gap between the old
// content's place and the new one's as a scroll.
void ScrollView::SetContent(LayoutRect* value)
{
    content = value;
    hasPrevious = false;
}

// Falls back to the rect on this same object, and is null when there is none either.
LayoutRect* ScrollView::Viewport() const
{
    if (LayoutRect* set = viewport.Get()) {
        return set;
    }
    return Owner().GetComponent<LayoutRect>();
}

// In units of the content's anchored position per second. The motion itself happens in
// OnAfterFrame, hence the request for a frame.
void ScrollView::SetVelocity(Vec2 value)
{
    velocity = value;
    if (Owner().IsLive()) {
        GetEngine().RequestFrame();
    }
}

// Ends the glide only: content left past an edge is still brought back by OnAfterFrame.
void ScrollView::StopMovement() { velocity = {}; }

// Brings the content and the viewport into one space, the viewport's own units, where their edges
// can be compared. `valid` stays false until both rects exist and have been laid out; OffsetToFit
// then answers zero.
ScrollView::Bounds ScrollView::MeasureBounds() const
{
    Bounds bounds;
    LayoutRect* view = Viewport();
    LayoutRect* moved = content.Get();
    if (!view || !moved || !view->HasLayout() || !moved->HasLayout()) {
        return bounds;
    }
    const LayoutFrame& viewFrame = view->Frame();
    bounds.view = viewFrame.local;
    // The content's parent units against the viewport's units.
    const Transform& placement = std::as_const(moved->Owner()).Local();
    Vec2 ownScale{placement.scale.x, placement.scale.y};
    // The frame's scale includes the content's own, but the anchored position is counted in its
    // parent's units, so its own scale is divided out. With a frame scale of 3 and an own scale of
    // 1.5 the parent has 2; a viewport scale of 4 then makes 2 content units per viewport unit.
    Vec2 parentScale = Divided(moved->Frame().scale, ownScale);
    bounds.contentUnitsPerViewUnit = Divided(viewFrame.scale, parentScale);
    Rect screen = moved->ScreenRect();
    Rect inView = Rect::FromCorners(viewFrame.FromScreen(screen.Min()), viewFrame.FromScreen(screen.Max()));
    // The content may have moved since the layout pass placed it.
    Vec2 moveSinceLayout = Divided(Minus(moved->AnchoredPosition(), moved->LaidOutAnchoredPosition()), bounds.contentUnitsPerViewUnit);
    inView.x += moveSinceLayout.x;
    inView.y += moveSinceLayout.y;
    // Content smaller than the viewport counts as the viewport's size, grown around its pivot.
    Vec2 pivot = moved->Pivot();
    for (int axis = 0; axis < 2; ++axis) {
        float viewSize = Get(bounds.view.Size(), axis);
        float contentSize = Get(inView.Size(), axis);
        // Without this, short content would leave a gap at one edge whatever its place. In a view
        // from 0 to 100, content from 40 to 100 with a pivot y of 1 is counted as 0 to 100, so it
        // fits and rests at the top.
        if (contentSize < viewSize) {
            float grow = viewSize - contentSize;
            if (axis == 0) {
                inView.x -= grow * pivot.x;
                inView.width = viewSize;
            } else {
                inView.y -= grow * pivot.y;
                inView.height = viewSize;
            }
        }
    }
    bounds.content = inView;
    bounds.valid = true;
    return bounds;
}

// Content smaller than the view is reported at the view's size, so it never seems to go on below
// it. Each call measures afresh.
Rect ScrollView::ContentBounds() const { return MeasureBounds().content; }
Rect ScrollView::ViewBounds() const { return MeasureBounds().view; }

// The correction that brings the content back over the view once it has moved by `delta`. `delta`
// is in the content's parent units, the result in viewport units, so callers multiply it by
// contentUnitsPerViewUnit. For a view of 0 to 100 and content of 0 to 300 at equal scales, a delta
// x of 20 puts the left edge at 20 and gives -20.
Vec2 ScrollView::OffsetToFit(const Bounds& bounds, Vec2 delta) const
{
    Vec2 offset;
    if (movementType == MovementType::Unrestricted || !bounds.valid) {
        return offset;
    }
    Vec2 shift = Divided(delta, bounds.contentUnitsPerViewUnit);
    Vec2 min = Plus(bounds.content.Min(), shift);
    Vec2 max = Plus(bounds.content.Max(), shift);
    if (horizontal) {
        if (min.x > bounds.view.x) {
            offset.x = bounds.view.x - min.x;
        } else if (max.x < bounds.view.XMax()) {
            offset.x = bounds.view.XMax() - max.x;
        }
    }
    if (vertical) {
        // The top edge is tested first, as the left one is above. Since MeasureBounds makes the
        // content at least as large as the view, a gap opens at one side at a time, apart from
        // rounding.
        if (max.y < bounds.view.YMax()) {
            offset.y = bounds.view.YMax() - max.y;
        } else if (min.y > bounds.view.y) {
            offset.y = bounds.view.y - min.y;
        }
    }
    return offset;
}

// Drags, the wheel and the glide all move the content through here, which holds it still on an
// axis that is switched off and skips a move too small to matter.
void ScrollView::MoveContent(Vec2 position)
{
    LayoutRect* moved = content.Get();
    if (!moved) {
        return;
    }
    Vec2 now = moved->AnchoredPosition();
    if (!horizontal) {
        position.x = now.x;
    }
    if (!vertical) {
        position.y = now.y;
    }
    if (!Near(position, now, 1e-4f)) {
        moved->SetAnchoredPosition(position);
    }
}

Vec2 ScrollView::PointerInView(const PointerEvent& event) const
{
    LayoutRect* view = Viewport();
    return view ? view->Frame().FromScreen(event.screenPosition) : event.screenPosition;
}

void ScrollView::OnBeginDrag(const PointerEvent& event)
{
    LayoutRect* moved = content.Get();
    if (!IsActiveAndEnabled() || !moved) {
        return;
    }
    dragging = true;
    dragPointer = event.pointerId;
    // From where the finger went down, so the content stays under it.
    PointerEvent pressed = event;
    // `position` counts y downwards and `screenPosition` upwards, so the way moved down since the
    // press is added back. On a screen 1000 high, a press at y 400 that is now at 410 has a screen
    // y of 590, and 590 + 10 = 600 is where it began.
    pressed.screenPosition = {event.pressPosition.x, event.screenPosition.y + (event.position.y - event.pressPosition.y)};
    pointerStart = PointerInView(pressed);
    contentStart = moved->AnchoredPosition();
    // Touching gliding content catches it.
    velocity = {};
    dragSamples.clear();
    dragSamples.push_back({event.time, contentStart});
}

void ScrollView::OnDrag(const PointerEvent& event)
{
    LayoutRect* moved = content.Get();
    // A second finger does not steer a drag that another one began.
    if (!dragging || event.pointerId != dragPointer || !IsActiveAndEnabled() || !moved) {
        return;
    }
    Bounds bounds = MeasureBounds();
    Vec2 pointerDelta = Minus(PointerInView(event), pointerStart);
    // Worked out from the start of the drag and not from the last move, so neither rounding nor
    // the rubber effect adds up, and the content meets the finger again when it comes back.
    Vec2 position = Plus(contentStart, Times(pointerDelta, bounds.contentUnitsPerViewUnit));
    Vec2 offset = OffsetToFit(bounds, Minus(position, moved->AnchoredPosition()));
    // This puts the content exactly on the edge, where the Clamped type leaves it; Unrestricted
    // has a zero offset and follows the finger.
    position = Plus(position, Times(offset, bounds.contentUnitsPerViewUnit));
    if (movementType == MovementType::Elastic) {
        for (int axis = 0; axis < 2; ++axis) {
            float over = Get(offset, axis);
            if (over != 0.0f) {
                // Elastic lets part of the pull through again. Pulled 100 past the start of a view
                // of 100, `over` is -100 and the give about -35.5; taking it away leaves the
                // content 35.5 past the edge.
                float give = RubberDelta(over, Get(bounds.view.Size(), axis)) * Get(bounds.contentUnitsPerViewUnit, axis);
                Set(position, axis, Get(position, axis) - give);
            }
        }
    }
    MoveContent(position);
    // Records where the content really went, so a finger pushing on against a clamped edge builds
    // up no speed.
    dragSamples.push_back({event.time, moved->AnchoredPosition()});
    // Older moves than the window (keeping one at its edge) tell nothing of the speed now.
    auto recent = std::find_if(dragSamples.begin(), dragSamples.end(), [&](const DragSample& sample) {
        return event.time - sample.time <= kSpeedWindow;
    });
    // The sample just added is always recent, so the search finds one. At 0.18 s with samples at
    // 0.00, 0.05, 0.12 and 0.18, `recent` is 0.12 and only 0.00 goes.
    if (recent != dragSamples.begin()) {
        dragSamples.erase(dragSamples.begin(), recent - 1);
    }
}

void ScrollView::OnEndDrag(const PointerEvent& event)
{
    if (event.pointerId == dragPointer) {
        dragging = false;
        velocity = {};
        // A finger that rested before it lifted throws nothing.
        if (inertia && dragSamples.size() >= 2 && event.time - dragSamples.back().time <= kSpeedWindow) {
            const DragSample& last = dragSamples.back();
            const DragSample& first = dragSamples.front();
            double span = last.time - first.time;
            // Events may share one time stamp, and the division needs a real span. A move from 20
            // to 50 within 0.1 s throws the content at 300 units a second.
            if (span > 0.0) {
                velocity = Times(Minus(last.position, first.position), static_cast<float>(1.0 / span));
            }
        }
        dragSamples.clear();
        if (Owner().IsLive()) {
            // Even with no speed left, content pulled past an edge needs a frame to start its way
            // back.
            GetEngine().RequestFrame();
        }
    }
}

void ScrollView::OnScroll(const PointerEvent& event)
{
    LayoutRect* moved = content.Get();
    if (!IsActiveAndEnabled() || !moved) {
        return;
    }
    const float step = 60.0f * scrollSensitivity;
    // A positive scroll.y moves the content down, as y counts up here, and so shows what lies
    // above.
    Vec2 delta{event.scroll.x * step, -event.scroll.y * step};
    // A view that does not scroll vertically lets the plain wheel move it sideways, unless the
    // event has a sideways part of its own.
    if (!vertical && delta.x == 0.0f) {
        delta.x = -delta.y;
    }
    Bounds bounds = MeasureBounds();
    Vec2 position = Plus(moved->AnchoredPosition(), Times(delta, bounds.contentUnitsPerViewUnit));
    // The wheel stops dead at the edges even for the Elastic type; only a drag stretches past
    // them.
    if (movementType != MovementType::Unrestricted) {
        Vec2 offset = OffsetToFit(bounds, Minus(position, moved->AnchoredPosition()));
        position = Plus(position, Times(offset, bounds.contentUnitsPerViewUnit));
    }
    velocity = {};
    MoveContent(position);
}

void ScrollView::OnEnabled()
{
    // A move made while this was disabled is not reported as a scroll.
    hasPrevious = false;
    if (Screen* screen = Screen::Current()) {
        screen->MarkForRebuild(Owner());
    }
}

void ScrollView::OnDisabled()
{
    // With the drag dropped, further moves of the same finger are ignored until a new drag begins.
    dragging = false;
    velocity = {};
}

void ScrollView::OnDestroyed() {}

// Moves the content one step by spring or glide, then tells listeners about any move since the
// last recorded position, then asks for another frame if it is not yet at rest.
void ScrollView::OnAfterFrame()
{
    LayoutRect* moved = content.Get();
    if (!moved) {
        return;
    }
    Bounds bounds = MeasureBounds();
    if (!bounds.valid) {
        return;
    }
    // Unscaled, so scrolling keeps its pace while the game's time is slowed or stopped.
    float dt = static_cast<float>(GetEngine().Time().unscaledDeltaTime);
    // With no delta, this is how far the content is out of place right now.
    Vec2 offset = OffsetToFit(bounds, {});
    bool outside = std::fabs(offset.x) > kSettled || std::fabs(offset.y) > kSettled;
    bool moving = velocity.x != 0.0f || velocity.y != 0.0f;
    if (!dragging && dt > 0.0f && (outside || moving)) {
        Vec2 position = moved->AnchoredPosition();
        for (int axis = 0; axis < 2; ++axis) {
            if (!AxisOn(axis)) {
                Set(velocity, axis, 0.0f);
                continue;
            }
            float over = Get(offset, axis) * Get(bounds.contentUnitsPerViewUnit, axis);
            float speed = Get(velocity, axis);
            float at = Get(position, axis);
            if (movementType == MovementType::Elastic && std::fabs(over) > kSettled) {
                // Past an edge the spring takes over from the glide, starting with the speed the
                // content already has.
                at = SmoothDamp(at, at + over, speed, elasticity, dt);
                if (std::fabs(speed) < 1.0f) {
                    speed = 0.0f;
                }
                // The last hair's breadth is closed at once, since the spring alone only creeps
                // closer.
                if (std::fabs(at - (Get(position, axis) + over)) <= kSettled) {
                    at = Get(position, axis) + over;
                }
            } else if (inertia) {
                // The rate is the share of speed left after one second, whatever the frame length:
                // at 0.25, a frame of half a second halves the speed, and two of them leave a
                // quarter.
                speed *= std::pow(decelerationRate, dt);
                // Shrinking by a factor would never quite reach zero, and the view would go on
                // asking for frames.
                if (std::fabs(speed) < 1.0f) {
                    speed = 0.0f;
                }
                at += speed * dt;
            } else {
                speed = 0.0f;
            }
            Set(velocity, axis, speed);
            Set(position, axis, at);
        }
        // Cuts a glide off at the edge; inside the edges the fit is zero and changes nothing.
        if (movementType == MovementType::Clamped) {
            Vec2 fit = OffsetToFit(bounds, Minus(position, moved->AnchoredPosition()));
            position = Plus(position, Times(fit, bounds.contentUnitsPerViewUnit));
        }
        MoveContent(position);
    }
    Vec2 now = moved->AnchoredPosition();
    // Without a previous position, this frame only records one. As `now` is read before the call,
    // a move made by a listener is left for a later frame to notice.
    if (hasPrevious && !Near(now, previousPosition, 1e-4f)) {
        onValueChanged.Invoke(NormalizedPosition());
    }
    previousPosition = now;
    hasPrevious = true;
    // Measured again because the content has moved since the first measurement.
    Bounds after = MeasureBounds();
    Vec2 left = OffsetToFit(after, {});
    if (!dragging && (velocity.x != 0.0f || velocity.y != 0.0f || std::fabs(left.x) > kSettled || std::fabs(left.y) > kSettled)) {
        GetEngine().RequestFrame();
    }
}

void ScrollView::OnLayoutRebuild(LayoutPhase phase)
{
    // Once the layout has placed things, that place is the new starting point, so a shift made by
    // the layout is not announced as a scroll. ScrollHint refreshes itself in this phase for that
    // reason.
    if (phase != LayoutPhase::Arrange) {
        return;
    }
    if (LayoutRect* moved = content.Get()) {
        previousPosition = moved->AnchoredPosition();
        hasPrevious = true;
    }
}

// Asking uses the change up: the sizes are remembered, so a second call answers false until one of
// them changes again.
bool ScrollView::TakeLayoutChange()
{
    LayoutRect* moved = content.Get();
    LayoutRect* view = Viewport();
    if (!moved || !view) {
        return false;
    }
    Vec2 contentSize = moved->Size();
    Vec2 viewSize = view->Size();
    bool changed = !Near(contentSize, lastContentSize) || !Near(viewSize, lastViewSize);
    lastContentSize = contentSize;
    lastViewSize = viewSize;
    return changed;
}

Vec2 ScrollView::NormalizedPosition() const
{
    Bounds bounds = MeasureBounds();
    Vec2 result;
    for (int axis = 0; axis < 2; ++axis) {
        float hidden = Get(bounds.content.Size(), axis) - Get(bounds.view.Size(), axis);
        float viewMin = Get(bounds.view.Min(), axis);
        float contentMin = Get(bounds.content.Min(), axis);
        // 0 is the left or lower end and 1 the right or upper one: a view of 0 to 100 over content
        // of -50 to 250 hides 200 and gives 50 / 200 = 0.25. When nothing is hidden the division
        // is avoided and the answer is 0 or 1. Content pulled past an edge reads below 0 or above
        // 1.
        float value = hidden <= kSettled ? (viewMin > contentMin + kSettled ? 1.0f : 0.0f) : (viewMin - contentMin) / hidden;
        Set(result, axis, value);
    }
    return result;
}

void ScrollView::SetNormalizedOnAxis(int axis, float value)
{
    LayoutRect* moved = content.Get();
    if (!moved) {
        return;
    }
    if (Screen* screen = Screen::Current()) {
        // Content filled in this same frame must have its new size before the hidden part is
        // worked out.
        screen->UpdateLayout();
    }
    Bounds bounds = MeasureBounds();
    if (!bounds.valid) {
        return;
    }
    float hidden = Get(bounds.content.Size(), axis) - Get(bounds.view.Size(), axis);
    // The reverse of NormalizedPosition: 0.25 of 200 hidden units puts the content's lower edge 50
    // below the view's. The value is not clamped, and the axis switches are not consulted.
    float wantedMin = Get(bounds.view.Min(), axis) - value * std::max(0.0f, hidden);
    float delta = wantedMin - Get(bounds.content.Min(), axis);
    if (std::fabs(delta) > kSettled) {
        Vec2 position = moved->AnchoredPosition();
        Set(position, axis, Get(position, axis) + delta * Get(bounds.contentUnitsPerViewUnit, axis));
        moved->SetAnchoredPosition(position);
    }
}

void ScrollView::ScrollIntoView(const LayoutRect& child)
{
    LayoutRect* moved = content.Get();
    LayoutRect* view = Viewport();
    if (!moved || !view) {
        return;
    }
    // A glide still running would carry the child out of sight again.
    velocity = {};
    if (Screen* screen = Screen::Current()) {
        screen->UpdateLayout();
    }
    Bounds bounds = MeasureBounds();
    if (!bounds.valid || !child.HasLayout()) {
        return;
    }
    Rect screenRect = child.ScreenRect();
    const LayoutFrame& viewFrame = view->Frame();
    Rect inView = Rect::FromCorners(viewFrame.FromScreen(screenRect.Min()), viewFrame.FromScreen(screenRect.Max()));
    Vec2 moveSinceLayout = Divided(Minus(moved->AnchoredPosition(), moved->LaidOutAnchoredPosition()), bounds.contentUnitsPerViewUnit);
    // The child was placed by the last layout pass and has travelled with the content since, the
    // same correction as in MeasureBounds.
    inView.x += moveSinceLayout.x;
    inView.y += moveSinceLayout.y;
    Vec2 shift;
    for (int axis = 0; axis < 2; ++axis) {
        if (!AxisOn(axis)) {
            continue;
        }
        float childMin = Get(inView.Min(), axis);
        float childMax = Get(inView.Max(), axis);
        float viewMin = Get(bounds.view.Min(), axis);
        float viewMax = Get(bounds.view.Max(), axis);
        // A child larger than the view is lined up at its left or lower edge. In a view of 0 to
        // 100, a child at 120 to 150 is shifted by -50, and one already in full sight is left
        // alone.
        if (childMin < viewMin || childMax - childMin > viewMax - viewMin) {
            Set(shift, axis, viewMin - childMin);
        } else if (childMax > viewMax) {
            Set(shift, axis, viewMax - childMax);
        }
    }
    Vec2 delta = Times(shift, bounds.contentUnitsPerViewUnit);
    // The content stays within its edges however far the child asked it to go.
    Vec2 offset = OffsetToFit(bounds, delta);
    for (int axis = 0; axis < 2; ++axis) {
        if (!AxisOn(axis)) {
            Set(offset, axis, 0.0f);
        }
    }
    delta = Plus(delta, Times(offset, bounds.contentUnitsPerViewUnit));
    if (std::fabs(delta.x) > kSettled || std::fabs(delta.y) > kSettled) {
        moved->SetAnchoredPosition(Plus(moved->AnchoredPosition(), delta));
    }
}

// The second call measures again, so it builds on the position the first one set.
void ScrollView::SetNormalizedPosition(Vec2 value)
{
    SetNormalizedOnAxis(0, value.x);
    SetNormalizedOnAxis(1, value.y);
}

void ScrollView::SetHorizontalNormalizedPosition(float value) { SetNormalizedOnAxis(0, value); }

void ScrollView::SetVerticalNormalizedPosition(float value) { SetNormalizedOnAxis(1, value); }

}  // namespace Platform

STORY_COMPONENT(Platform::ScrollView, "ScrollView")
