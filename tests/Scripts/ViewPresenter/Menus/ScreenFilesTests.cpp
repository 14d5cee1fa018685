// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/Core/ObjectTemplate.h"
#include "Platform/Json/Json.h"
#include "Platform/Resources/Resources.h"

#include <gtest/gtest.h>

// Every layout of the menus, profiles and dialogs reads on its own (known
// types, fields and paths; references to other screens are left empty), its
// root is named after its template id, and of the screens only the menu and
// the two dialogs' holders start shown (the dialogs hide their boxes).
TEST(MenusScreenFilesTest, EveryFileReadsAndStartsAsTheLaunchWants)
{
    Platform::Resources::InstallTemplateResolver();
    struct File {
        const char* id;
        const char* root;
        bool active;
    } files[] = {
        {"Screens/MenuPanel", "MenuPanel", true},
        {"Screens/OptionsPanel", "OptionsPanel", false},
        {"Screens/CreditsPanel", "CreditsPanel", false},
        {"Screens/UserImagePanel", "UserImagePanel", false},
        {"Screens/LanguageSelectPanel", "LanguageSelectPanel", false},
        {"Screens/RateAppPanel", "RateAppPanel", false},
        {"Screens/GameModeSelectPanel", "GameModeSelectPanel", false},
        {"Screens/MessagePanel", "MessagePanel", true},
        {"Screens/AdultCheckPanel", "AdultCheckPanel", true},
        {"UserCard1Component", "UserCard1Component", true},
        {"UserCard2Component", "UserCard2Component", true},
        {"UserCard3Component", "UserCard3Component", true},
        {"UserCard4Component", "UserCard4Component", true},
        {"UserListElementComponent", "UserListElementComponent", true},
        {"AvatarCardComponent", "AvatarCardComponent", true},
    };
    for (auto& file : files) {
        SCOPED_TRACE(file.id);
        std::shared_ptr<const Platform::ObjectTemplate> loaded;
        ASSERT_NO_THROW(loaded = Platform::Resources::LoadTemplate(file.id));
        ASSERT_TRUE(loaded);
        EXPECT_EQ(loaded->Description().value("name", ""), file.root);
        EXPECT_EQ(loaded->Active(), file.active);
    }
}
