// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Scripts/Shared/Events/BoolEventDispatcheable.h"

namespace Shared::Persistence {

// Sent by the database once the saved data has been read; Value tells whether it was.
class OnDatabaseLoadedEvent : public Shared::Events::BoolEventDispatcheable {
public:
    using BoolEventDispatcheable::BoolEventDispatcheable;
};

}  // namespace Shared::Persistence
