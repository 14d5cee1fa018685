// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/Animation/AnimationController.h"

// The looks an answer option animates into, by the triggers of its
// animation: a wrong one shakes and fades to "off", a right one bounces and
// glows, the right answer shown after a wrong one is lit, and a new play or
// question brings every option back to normal.
namespace OptionFeedback {

inline constexpr const char* WRONG_TRIGGER = "Wrong";
inline constexpr const char* RIGHT_TRIGGER = "Right";
inline constexpr const char* LIT_TRIGGER = "Lit";
inline constexpr const char* RESET_TRIGGER = "Reset";

// Sends `trigger`, dropping any other look that was asked for and not yet shown.
inline void Show(Platform::AnimationController* animator, const char* trigger)
{
    if (!animator) {
        return;
    }
    for (const char* other : {WRONG_TRIGGER, RIGHT_TRIGGER, LIT_TRIGGER, RESET_TRIGGER}) {
        animator->ResetTrigger(other);
    }
    animator->SetTrigger(trigger);
}

}  // namespace OptionFeedback
