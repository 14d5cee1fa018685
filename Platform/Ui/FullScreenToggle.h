// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/Core/Behaviour.h"
#include "Platform/Core/TypeRegistry.h"

namespace Platform {

// Binds the toggle on its object to full screen: it shows the window's
// state whenever it is shown (the full-screen key may have changed it) and
// switches full screen when touched.
class FullScreenToggle : public Behaviour {
public:
    static void Describe(FieldList<FullScreenToggle>&) {}

protected:
    void OnCreated() override;
    void OnEnabled() override;
};

}  // namespace Platform
