// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/Core/Behaviour.h"
#include "Platform/Core/FieldDeclarations.h"
#include "Platform/Core/Handle.h"
#include "Platform/Ui/Button.h"
#include "Platform/Ui/ImageWidget.h"
#include "Platform/Ui/TextLabel.h"
#include "Scripts/Model/User.h"

#include <functional>
#include <memory>
#include <string>

// One reader card of the menu (a pooled copy of one of the four card looks):
// the profile's name and picture; a tap chooses the reader.
class UserCardComponentViewPresenter : public Platform::Behaviour {
public:
    using SelectAction = std::function<void(const std::shared_ptr<User>&)>;

    void Setup(std::shared_ptr<User> user, SelectAction onSelect);
    const std::shared_ptr<User>& GetUser() const { return user; }

    static void Describe(Platform::FieldList<UserCardComponentViewPresenter>& fields);

protected:
    void OnCreated() override;

private:
    void OnSelectButton();

    Platform::Ref<Platform::TextLabel> nameText;
    Platform::Ref<Platform::ImageWidget> userImage;
    std::string defaultUserImage;
    Platform::Ref<Platform::Button> selectButton;
    std::shared_ptr<User> user;
    SelectAction onSelect;
};
