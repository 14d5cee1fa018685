// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/Ui/Selectable.h"
#include "Platform/Ui/UiEvent.h"

namespace Platform {

// Raises onClick when clicked while interactable.
class Button : public Selectable {
public:
    static void Describe(FieldList<Button>& fields);

    UiEvent<> onClick;

protected:
    void OnClick(const PointerEvent&) override { onClick.Invoke(); }
};

}  // namespace Platform
