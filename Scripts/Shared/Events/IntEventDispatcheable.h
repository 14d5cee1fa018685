// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Scripts/Shared/Events/IDispatcheable.h"

#include <string>
#include <utility>

namespace Shared::Events {

// An event payload carrying one value.
class IntEventDispatcheable : public IDispatcheable {
public:
    explicit IntEventDispatcheable(int value) : Value(std::move(value)) {}
    int Value;
};

}  // namespace Shared::Events
