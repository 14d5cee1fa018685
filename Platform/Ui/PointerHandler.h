// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/Ui/PointerEvent.h"

namespace Platform {

// A component that takes presses: the nearest one at or above the touched
// graphic gets them. A click is a press and a release on the same handler
// without a drag in between.
class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual void OnPointerDown(const PointerEvent&) {}
    virtual void OnPointerUp(const PointerEvent&) {}
    virtual void OnPointerClick(const PointerEvent&) {}
};

}  // namespace Platform
