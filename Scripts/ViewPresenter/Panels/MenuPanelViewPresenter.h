// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/Core/Behaviour.h"
#include "Platform/Core/FieldDeclarations.h"
#include "Platform/Core/Handle.h"
#include "Platform/Ui/Button.h"
#include "Scripts/Model/User.h"
#include "Scripts/Shared/Persistence/OnDatabaseLoadedEvent.h"
#include "Scripts/ViewPresenter/Components/UserCardComponentViewPresenter.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The start screen: one card per reader profile. The profiles are read once,
// after the database has loaded, and bound in the registry; every showing
// of the menu rebuilds the cards from that bound list. A card opens the
// level select for its reader; the options wait behind the adult check.
class MenuPanelViewPresenter : public Platform::Behaviour {
public:
    static void Describe(Platform::FieldList<MenuPanelViewPresenter>& fields);

protected:
    void OnCreated() override;
    void OnEnabled() override;
    void OnFirstFrame() override;
    void OnDisabled() override;

private:
    void Setup();
    std::string GetUserCardComponentId();
    void OnDatabaseLoadedEvent(const Shared::Persistence::OnDatabaseLoadedEvent& event);
    void OnOptionsButton();
    void OnAddUsersIndication();
    void OnUserSelect(const std::shared_ptr<User>& user);

    Platform::Ref<Platform::SceneObject> generalIllustration;
    Platform::Ref<Platform::SceneObject> bibleIllustration;
    Platform::Ref<Platform::SceneObject> generalTexts;
    Platform::Ref<Platform::SceneObject> bibleTexts;
    Platform::Ref<Platform::SceneObject> usersContainer;
    Platform::Ref<Platform::Button> optionsButton;
    Platform::Ref<Platform::SceneObject> addUsersIndication;
    std::vector<Platform::Ref<UserCardComponentViewPresenter>> userCardViewPresenters;
    std::int32_t userCardComponentIndex = -1;
    bool initialised = false;
    bool unreadableShown = false;
};
