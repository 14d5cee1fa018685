// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/Core/Behaviour.h"
#include "Platform/Core/FieldDeclarations.h"
#include "Platform/Ui/PointerHandler.h"

// On a level's text: a tap on a word says that word alone and lights it.
// The label must be touchable. A drag of the scroll view around the text
// is not a tap, so scrolling never speaks.
class ReadWordOnTap : public Platform::Behaviour, public Platform::PointerHandler {
public:
    void OnPointerClick(const Platform::PointerEvent& event) override;
};
