// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/Core/Math.h"

namespace Platform {

// One step of a pointer: the mouse (id -1) or a finger (ids 0 and up).
struct PointerEvent {
    int pointerId = -1;
    Vec2 position;        // window pixels, y down
    Vec2 screenPosition;  // screen pixels, y up (the layout's space)
    Vec2 pressPosition;   // where the pointer went down, window pixels
    Vec2 delta;           // window pixels moved since its previous event
    Vec2 scroll;          // wheel steps, y positive away from the player
    double time = 0.0;    // when it happened, on the engine's clock (seconds)
};

}  // namespace Platform
