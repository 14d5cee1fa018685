// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Scripts/Shared/Events/IDispatcheable.h"

#include <string>
#include <utility>

namespace Shared::Events {

// An event payload carrying one value.
class StringEventDispatcheable : public IDispatcheable {
public:
    explicit StringEventDispatcheable(std::string value) : Value(std::move(value)) {}
    std::string Value;
};

}  // namespace Shared::Events
