// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/Core/FieldDeclarations.h"
#include "Platform/Core/Handle.h"
#include "Platform/Core/SceneObject.h"
#include "Platform/Ui/ImageWidget.h"
#include "Platform/Ui/TextLabel.h"

// One slot a tile goes into: empty until the right tile is touched, then
// showing that tile's text.
class TileSlot {
public:
    static void Describe(Platform::FieldList<TileSlot>& fields);

    Platform::SceneObject& Object() const { return slotFace->Owner(); }
    Platform::TextLabel* Text() const { return slotText.Get(); }
    Platform::ImageWidget* Face() const { return slotFace.Get(); }

private:
    Platform::Ref<Platform::ImageWidget> slotFace;
    Platform::Ref<Platform::TextLabel> slotText;
};
