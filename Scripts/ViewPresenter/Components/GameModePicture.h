// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/Core/Behaviour.h"
#include "Platform/Core/FieldDeclarations.h"
#include "Platform/Core/Handle.h"
#include "Platform/Ui/ImageWidget.h"
#include "Scripts/Model/GameMode.h"
#include "Scripts/ViewPresenter/Components/GameModePictureOption.h"

#include <vector>

// Shows in its image the picture of a collection, so that a child sees
// which one it is playing.
class GameModePicture : public Platform::Behaviour {
public:
    static void Describe(Platform::FieldList<GameModePicture>& fields);

    // A collection without a picture here leaves the image as it was.
    void Show(GameMode mode);

private:
    Platform::Ref<Platform::ImageWidget> image;
    std::vector<GameModePictureOption> pictures;
};
