// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/Core/Behaviour.h"
#include "Platform/Core/FieldDeclarations.h"

namespace Platform {

// Cuts the drawing and the touches of its object's children to the
// object's rectangle. (A scroll view clips to its viewport by itself.)
class ClipRect : public Behaviour {
public:
    static void Describe(FieldList<ClipRect>&) {}
};

}  // namespace Platform
