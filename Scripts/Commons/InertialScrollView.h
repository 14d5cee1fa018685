// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/Ui/ScrollView.h"

// A scroll view that measures the drag speed itself: after a touch drag the
// velocity is the last frame's finger speed, unsmoothed, so a flick goes on
// as fast as the finger went; mouse drags are smoothed.
class InertialScrollView : public Platform::ScrollView {
public:
    static void Describe(Platform::FieldList<InertialScrollView>& fields);

    void OnBeginDrag(const Platform::PointerEvent& event) override;
    void OnEndDrag(const Platform::PointerEvent& event) override;
    bool DraggingByTouch() const { return _draggingByTouch; }

protected:
    void OnDisabled() override;
    void OnDestroyed() override;
    void OnLayoutRebuild(Platform::LayoutPhase phase) override;
    void OnAfterFrame() override;

private:
    Platform::Vec2 ContentPosition() const;

    bool _draggingByTouch = false;
    bool _isDragging = false;
    Platform::Vec2 _prevPosition;
};
