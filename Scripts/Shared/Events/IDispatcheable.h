// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace Shared::Events {

// Marker base of every event payload: the payload's class is its channel.
class IDispatcheable {
public:
    virtual ~IDispatcheable() = default;
};

}  // namespace Shared::Events
