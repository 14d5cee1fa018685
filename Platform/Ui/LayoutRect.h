// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/Core/Behaviour.h"
#include "Platform/Core/FieldDeclarations.h"
#include "Platform/Ui/Geometry.h"

#include <optional>

namespace Platform {

// The rectangle of an interface object inside its parent's rectangle.
// Anchors are fractions of the parent ((0, 0) its lower-left corner, (1, 1)
// its upper-right one); the offsets are the distances, in layout units, of
// the rectangle's lower-left and upper-right corners from their anchors.
// The pivot (a fraction of the own rectangle) is the point the anchored
// position is measured at and the object scales around.
//
// Scene files set "anchorMin", "anchorMax", "pivot", "offsetMin",
// "offsetMax", or the shorter "size" and "anchoredPosition" (applied after
// the pivot, whatever their order in the file). The object's local position
// is written by the layout pass (its pivot relative to the parent's pivot);
// code that moves the local position moves the rectangle by as much.
//
// Results (the rectangle in units and on screen) are those of the last
// layout pass, which runs in every frame's layout step (Screen).
class LayoutRect : public Behaviour {
public:
    static void Describe(FieldList<LayoutRect>& fields);

    // The rectangle that anchors and offsets give inside `parent`, both in
    // the parent's units and lower-left based.
    static Rect Place(const Rect& parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 offsetMin, Vec2 offsetMax);

    Vec2 AnchorMin() const;
    Vec2 AnchorMax() const;
    void SetAnchorMin(Vec2 value);
    void SetAnchorMax(Vec2 value);
    void SetAnchors(Vec2 min, Vec2 max);
    Vec2 Pivot() const;
    // Keeps the rectangle where it is (only the anchored position changes).
    void SetPivot(Vec2 value);
    Vec2 OffsetMin() const;
    Vec2 OffsetMax() const;
    void SetOffsetMin(Vec2 value);
    void SetOffsetMax(Vec2 value);
    // The pivot relative to the anchors' reference point.
    Vec2 AnchoredPosition() const;
    void SetAnchoredPosition(Vec2 value);
    // The rectangle's size minus the anchors' span; kept around the pivot.
    Vec2 SizeDelta() const;
    void SetSizeDelta(Vec2 value);
    // Makes the rectangle `size` units long on `axis` (0 x, 1 y) with the
    // anchors as they are, using the parent's size of the last layout.
    void SetSizeWithCurrentAnchors(int axis, float size);
    // The size the file or code gave the rectangle: a layout group that
    // shrinks or moves it asks for this one, not for what it placed last,
    // so that a placement depends on the parent's size alone.
    Vec2 OwnSizeDelta() const { return placedByGroup ? ownSizeDelta : SizeDelta(); }

    // The last layout pass's results.
    bool HasLayout() const { return hasLayout; }
    // The last pass found this rectangle far out of a scroll view's sight and
    // left its children where they were: their results are stale.
    bool ChildrenOutOfSight() const { return childrenOutOfSight; }
    const LayoutFrame& Frame() const { return frame; }
    Vec2 Size() const { return frame.local.Size(); }
    // In screen pixels, y up.
    Rect ScreenRect() const { return frame.ScreenRect(); }
    Vec2 ParentSize() const { return parentSize; }
    // The anchored position the last layout pass placed the rectangle at.
    Vec2 LaidOutAnchoredPosition() const { return laidOutAnchoredPosition; }

    // Counts every change that code makes to any rectangle or layout
    // setting; the layout pass repeats while its moments change layouts.
    static unsigned long long ChangeCount();
    static void NoteChange(Behaviour* changed);

    // Applies a file's "size" and "anchoredPosition" once the pivot is known.
    void OnFieldsRead() override;

private:
    friend class LayoutGroup;
    friend class LayoutPass;

    // Layout's own writes: no change is counted.
    void SetQuietly(Vec2 newAnchorMin, Vec2 newAnchorMax, Vec2 newOffsetMin, Vec2 newOffsetMax);
    // A layout group's placement, which keeps the own size.
    void PlaceInGroup(Vec2 newAnchorMin, Vec2 newAnchorMax, Vec2 newOffsetMin, Vec2 newOffsetMax);
    void SetSizeQuietly(int axis, float size);
    void Changed();

    Vec2 anchorMin{0.0f, 0.0f};
    Vec2 anchorMax{1.0f, 1.0f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 offsetMin{0.0f, 0.0f};
    Vec2 offsetMax{0.0f, 0.0f};
    // Set while a layout group's placement stands in for the own size kept here;
    // any change made by the file or code makes the new size the own one.
    bool placedByGroup = false;
    Vec2 ownSizeDelta;
    // "size" and "anchoredPosition" as a file gives them, until its fields are all read.
    std::optional<Vec2> fileSize;
    std::optional<Vec2> fileAnchoredPosition;

    bool hasLayout = false;
    bool childrenOutOfSight = false;
    LayoutFrame frame;
    Vec2 parentSize;
    Vec2 laidOutAnchoredPosition;
    // The local position the layout wrote last, and under which parent.
    bool wrotePosition = false;
    Vec2 writtenPosition;
    const SceneObject* writtenParent = nullptr;
};

}  // namespace Platform
