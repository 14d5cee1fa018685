// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/Core/Behaviour.h"
#include "Platform/Core/FieldDeclarations.h"
#include "Platform/Core/Handle.h"
#include "Platform/Ui/Button.h"
#include "Platform/Ui/ImageWidget.h"

#include <cstdint>
#include <functional>

// One avatar of the picture chooser's grid (a pooled copy); a tap chooses it.
class AvatarCardComponentViewPresenter : public Platform::Behaviour {
public:
    using SelectAction = std::function<void(int)>;

    // May be called again on the same card: index, callback and picture are all replaced.
    void Setup(int avatarIndex, SelectAction onSelect);
    int AvatarIndex() const { return avatarIndex; }

    static void Describe(Platform::FieldList<AvatarCardComponentViewPresenter>& fields);

protected:
    // Needs selectButton to be set, as it binds the tap handler to it.
    void OnCreated() override;

private:
    void OnSelectButton();

    Platform::Ref<Platform::ImageWidget> avatarImage;
    Platform::Ref<Platform::Button> selectButton;
    std::int32_t avatarIndex = 0;
    // Empty until Setup, and a tap does nothing while it is.
    SelectAction onSelect;
};
