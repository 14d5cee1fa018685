// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/Core/Behaviour.h"
#include "Platform/Core/FieldDeclarations.h"

namespace Platform {

// Makes its object's rectangle as large as its content asks for: the
// children of a layout group on the same object, or the text of a label on
// it. This is how scroll content grows with its cards or its story text.
class FitToContent : public Behaviour {
public:
    static void Describe(FieldList<FitToContent>& fields);
    bool FitsAxis(int axis) const { return axis == 0 ? fitWidth : fitHeight; }

private:
    bool fitWidth = false;
    bool fitHeight = true;
};

}  // namespace Platform
