// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/Ui/LayoutRect.h"

#include "Platform/Core/Engine.h"
#include "Platform/Core/SceneObject.h"
#include "Platform/Core/TypeRegistry.h"
#include "Platform/Ui/FitToContent.h"
#include "Platform/Ui/LayoutGroup.h"

namespace Platform {

namespace {
// Keeps a rectangle as anchors, pivot and offsets, and turns the other ways of stating it (a size,
// an anchored position, a length on one axis) into new offsets. Public setters end in Changed,
// which raises the shared counter, marks the owner and the layout groups that depend on it, and
// asks for a frame. The quiet writers that layout uses skip that step, so a pass does not count
// its own placements as changes. While a file loads, "size" and "anchoredPosition" wait in
// optionals until OnFieldsRead folds them into the offsets.
unsigned long long changeCount = 0;

// The value is parked in an optional, so that OnFieldsRead can tell a value the file gave from one
// it left out.
FieldInfo PendingVec2(std::string name, std::optional<Vec2> LayoutRect::*member)
{
    return {std::move(name), [member](void* owner, const Json& value, LoadContext& context) {
                Vec2 read;
                FieldCodec<Vec2>::Read(read, value, context);
                static_cast<LayoutRect*>(owner)->*member = read;
            }};
}
}  // namespace

void LayoutRect::Describe(FieldList<LayoutRect>& fields)
{
    fields.Field("anchorMin", &LayoutRect::anchorMin)
        .Field("anchorMax", &LayoutRect::anchorMax)
        .Field("pivot", &LayoutRect::pivot)
        .Field("offsetMin", &LayoutRect::offsetMin)
        .Field("offsetMax", &LayoutRect::offsetMax);
    fields.fields.push_back(PendingVec2("size", &LayoutRect::fileSize));
    fields.fields.push_back(PendingVec2("anchoredPosition", &LayoutRect::fileAnchoredPosition));
}

Rect LayoutRect::Place(const Rect& parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 offsetMin, Vec2 offsetMax)
{
    Vec2 low = Plus(Plus(parent.Min(), Times(parent.Size(), anchorMin)), offsetMin);
    Vec2 high = Plus(Plus(parent.Min(), Times(parent.Size(), anchorMax)), offsetMax);
    return Rect::FromCorners(low, high);
}

void LayoutRect::OnFieldsRead()
{
    if (fileSize) {
        Vec2 position = Lerp(offsetMin, offsetMax, pivot);
        // With pivot (0.5, 0.5), both offsets zero and a size of (100, 40), the offsets become
        // (-50, -20) and (50, 20): the anchored position stays at (0, 0).
        offsetMin = Minus(position, Times(*fileSize, pivot));
        offsetMax = Plus(position, Times(*fileSize, Minus({1.0f, 1.0f}, pivot)));
        fileSize.reset();
    }
    if (fileAnchoredPosition) {
        Vec2 shift = Minus(*fileAnchoredPosition, Lerp(offsetMin, offsetMax, pivot));
        offsetMin = Plus(offsetMin, shift);
        offsetMax = Plus(offsetMax, shift);
        fileAnchoredPosition.reset();
    }
}

unsigned long long LayoutRect::ChangeCount() { return changeCount; }

void LayoutRect::NoteChange(Behaviour* changed)
{
    ++changeCount;
    if (!changed) {
        return;
    }
    // A layout group measures its children: it places them again, and when it
    // fits its own content, the group around it does too.
    SceneObject* at = &changed->Owner();
    at->MarkLayoutChanged();
    // The first group that does not fit its content is still marked, and the walk ends there.
    for (SceneObject* up = at->Parent(); up && up->EnabledComponent<LayoutGroup>(); up = up->Parent()) {
        up->MarkLayoutChanged();
        if (!up->EnabledComponent<FitToContent>()) {
            break;
        }
    }
    if (changed->Owner().IsLive()) {
        changed->GetEngine().RequestFrame();
    }
}

void LayoutRect::Changed() { NoteChange(this); }

Vec2 LayoutRect::AnchorMin() const { return anchorMin; }
Vec2 LayoutRect::AnchorMax() const { return anchorMax; }
Vec2 LayoutRect::Pivot() const { return pivot; }
Vec2 LayoutRect::OffsetMin() const { return offsetMin; }
Vec2 LayoutRect::OffsetMax() const { return offsetMax; }

void LayoutRect::SetAnchorMin(Vec2 value)
{
    placedByGroup = false;
    anchorMin = value;
    Changed();
}

void LayoutRect::SetAnchorMax(Vec2 value)
{
    placedByGroup = false;
    anchorMax = value;
    Changed();
}

void LayoutRect::SetAnchors(Vec2 min, Vec2 max)
{
    placedByGroup = false;
    anchorMin = min;
    anchorMax = max;
    Changed();
}

void LayoutRect::SetPivot(Vec2 value)
{
    // The offsets stay as they are, so the size delta does not change and a group's placement
    // stays in force.
    pivot = value;
    Changed();
}

void LayoutRect::SetOffsetMin(Vec2 value)
{
    placedByGroup = false;
    offsetMin = value;
    Changed();
}

void LayoutRect::SetOffsetMax(Vec2 value)
{
    placedByGroup = false;
    offsetMax = value;
    Changed();
}

Vec2 LayoutRect::AnchoredPosition() const
{
    return Lerp(offsetMin, offsetMax, pivot);
}

void LayoutRect::SetAnchoredPosition(Vec2 value)
{
    // Both offsets move by the same shift, so the size is kept; that is why placedByGroup and the
    // saved own size can stay.
    Vec2 shift = Minus(value, AnchoredPosition());
    offsetMin = Plus(offsetMin, shift);
    offsetMax = Plus(offsetMax, shift);
    Changed();
}

Vec2 LayoutRect::SizeDelta() const
{
    return Minus(offsetMax, offsetMin);
}

void LayoutRect::SetSizeDelta(Vec2 value)
{
    placedByGroup = false;
    // Must be read before the offsets are overwritten. On one axis, pivot 0.25, position 10 and
    // size 40 give offsets 0 and 40.
    Vec2 position = AnchoredPosition();
    offsetMin = Minus(position, Times(value, pivot));
    offsetMax = Plus(position, Times(value, Minus({1.0f, 1.0f}, pivot)));
    Changed();
}

void LayoutRect::SetSizeWithCurrentAnchors(int axis, float size)
{
    placedByGroup = false;
    SetSizeQuietly(axis, size);
    Changed();
}

void LayoutRect::SetSizeQuietly(int axis, float size)
{
    Vec2 delta = SizeDelta();
    // The anchors already span part of the parent, and the delta is only the rest: in a parent 800
    // wide, anchors 0.25 and 0.75 span 400, so a size of 500 needs a delta of 100.
    Set(delta, axis, size - Get(parentSize, axis) * (Get(anchorMax, axis) - Get(anchorMin, axis)));
    Vec2 position = AnchoredPosition();
    offsetMin = Minus(position, Times(delta, pivot));
    offsetMax = Plus(position, Times(delta, Minus({1.0f, 1.0f}, pivot)));
}

void LayoutRect::PlaceInGroup(Vec2 newAnchorMin, Vec2 newAnchorMax, Vec2 newOffsetMin, Vec2 newOffsetMax)
{
    // Only the first placement saves the size. Saving again would take the group's previous
    // placement for the own size.
    if (!placedByGroup) {
        ownSizeDelta = SizeDelta();
        placedByGroup = true;
    }
    SetQuietly(newAnchorMin, newAnchorMax, newOffsetMin, newOffsetMax);
}

void LayoutRect::SetQuietly(Vec2 newAnchorMin, Vec2 newAnchorMax, Vec2 newOffsetMin, Vec2 newOffsetMax)
{
    anchorMin = newAnchorMin;
    anchorMax = newAnchorMax;
    offsetMin = newOffsetMin;
    offsetMax = newOffsetMax;
}

}  // namespace Platform

STORY_COMPONENT(Platform::LayoutRect, "LayoutRect")
