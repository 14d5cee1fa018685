// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Scripts/Shared/Events/IntEventDispatcheable.h"

// Sent when a level ends with at least one star; Value is the level's Number.
class OnLevelPassedDispatcheable : public Shared::Events::IntEventDispatcheable {
public:
    using IntEventDispatcheable::IntEventDispatcheable;
};
