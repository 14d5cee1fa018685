// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Scripts/Shared/Events/IDispatcheable.h"

#include <string>
#include <utility>

namespace Shared::Events {

// An event payload carrying one value.
class BoolEventDispatcheable : public IDispatcheable {
public:
    explicit BoolEventDispatcheable(bool value) : Value(std::move(value)) {}
    bool Value;
};

}  // namespace Shared::Events
