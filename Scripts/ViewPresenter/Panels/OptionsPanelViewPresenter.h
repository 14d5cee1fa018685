// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/Core/Behaviour.h"
#include "Platform/Core/FieldDeclarations.h"
#include "Platform/Core/Handle.h"
#include "Platform/Ui/Button.h"
#include "Platform/Ui/ScreenStack.h"
#include "Platform/Ui/TextInputField.h"
#include "Platform/Ui/TextLabel.h"
#include "Scripts/Model/User.h"
#include "Scripts/ViewPresenter/Components/UserListElementComponentViewPresenter.h"
#include "Scripts/ViewPresenter/Panels/ReadersFilesPanelViewPresenter.h"

#include <memory>
#include <string>
#include <vector>

// The parents' screen: the list of reader profiles (add, select, rename,
// re-picture, remove) and the ways to the language, rating, credits and
// the maker's apps page. It keeps no data: the profiles are the bound users
// list, saved whole after every change.
class OptionsPanelViewPresenter : public Platform::Behaviour {
public:
    static void Describe(Platform::FieldList<OptionsPanelViewPresenter>& fields);
    // Shows the users list again (after readers were imported), the first one selected.
    void RefreshUsers();

protected:
    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override;

private:
    using Row = UserListElementComponentViewPresenter;

    Row* AddRow(const std::shared_ptr<User>& user);
    void OnUserSelect(Row& row);
    void OnUserRemove(Row& row);
    void RemoveUser(const Platform::Ref<Row>& row);
    void OnAddUserButton();
    void ShowCannotAddReader();
    void OnUserNameEdit(const std::string& userName);
    void OnUserImageButton();
    void OnUserImageChange(const std::shared_ptr<User>& user);
    void OnBackButton();
    void OnLanguageButton();
    void OnRateButton();
    void OnCrossPromotionButton();
    void OnCreditsButton();
    void OnProgressButton();
    void ShowUserImage(const User& user);
    // With no reader left the card shows nobody: no name, no number, the
    // default picture, and its buttons and field do nothing.
    void ShowNoReader();
    void SetCardInteractable(bool interactable);
    // The selected profile while it is still in the users list.
    bool HasSelectedUser() const;
    void SetHintShown(bool shown);
    Platform::ScreenStack& Screens() const;

    int languageListener = 0;
    Platform::Ref<Platform::Button> backButton;
    Platform::Ref<Platform::Button> addUserButton;
    Platform::Ref<Platform::SceneObject> usersListContainer;
    Platform::Ref<Platform::SceneObject> emptyUserListElement;
    Platform::Ref<Platform::SceneObject> addUsersIndication;
    std::string defaultUserImage;
    Platform::Ref<Platform::Button> userImageButton;
    Platform::Ref<Platform::TextInputField> userNameInputField;
    Platform::Ref<Platform::TextLabel> userReaderNoText;
    Platform::Ref<Platform::Button> languageButton;
    Platform::Ref<Platform::Button> rateButton;
    Platform::Ref<Platform::Button> crossPromotionButton;
    Platform::Ref<Platform::Button> creditsButton;
    Platform::Ref<Platform::Button> progressButton;
    Platform::Ref<ReadersFilesPanelViewPresenter> readersFilesPanel;

    std::vector<Platform::Ref<Row>> userListElementViewPresenters;
    Platform::Ref<Row> selectedUserListElementComponentViewPresenter;
    std::shared_ptr<User> selectedUser;
};
