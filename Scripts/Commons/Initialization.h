// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/Core/Behaviour.h"

// The start-up settings of the whole app: 60 frames per second and every
// usage or performance report switched off.
class Initialization : public Platform::Behaviour {
protected:
    void OnCreated() override;
};
