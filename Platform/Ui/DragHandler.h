// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/Ui/PointerEvent.h"

namespace Platform {

// A component that takes drags (a scroll view): once a pressed pointer has
// moved past the screen's drag threshold, the nearest one at or above the
// touched graphic gets the drag, and the press no longer clicks.
class DragHandler {
public:
    virtual ~DragHandler() = default;
    virtual void OnBeginDrag(const PointerEvent&) {}
    virtual void OnDrag(const PointerEvent&) {}
    virtual void OnEndDrag(const PointerEvent&) {}
    // The mouse wheel over it.
    virtual void OnScroll(const PointerEvent&) {}
};

}  // namespace Platform
