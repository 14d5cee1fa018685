// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/Core/Behaviour.h"
#include "Platform/Core/FieldDeclarations.h"
#include "Platform/Core/Handle.h"
#include "Platform/Ui/Button.h"
#include "Platform/Ui/TextLabel.h"
#include "Scripts/Model/User.h"

#include <functional>
#include <memory>

// One row of the parents' list of reader profiles (a pooled copy): the
// name, bold while the row is selected, and a remove button shown only then.
class UserListElementComponentViewPresenter : public Platform::Behaviour {
public:
    using RowAction = std::function<void(UserListElementComponentViewPresenter&)>;

    void Setup(std::shared_ptr<User> user, RowAction onSelect, RowAction onRemove);
    void ToggleSelection(bool selected);
    // Shows the profile's name again after a rename, leaving the remove
    // button as it is: a finger already on it keeps its tap.
    void RefreshName();
    const std::shared_ptr<User>& GetUser() const { return user; }

    static void Describe(Platform::FieldList<UserListElementComponentViewPresenter>& fields);

protected:
    void OnCreated() override;
    void OnDestroyed() override;

private:
    void OnSelectButton();
    void OnRemoveButton();
    void ShowRemoveButton(bool shown);

    Platform::Ref<Platform::Button> selectButton;
    Platform::Ref<Platform::Button> removeButton;
    Platform::Ref<Platform::TextLabel> nameText;
    std::shared_ptr<User> user;
    RowAction onSelect;
    RowAction onRemove;
    int languageListener = 0;
};
