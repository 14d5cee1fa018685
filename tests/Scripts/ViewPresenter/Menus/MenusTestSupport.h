// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/Json/Json.h"
#include "Platform/Persistence/Preferences.h"
#include "Platform/Ui/TextInputField.h"
#include "Scripts/Shared/Persistence/DatabaseService.h"
#include "Scripts/ViewPresenter/Panels/AdultCheckPanelViewPresenter.h"
#include "tests/Support/MainSceneTest.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Testing {

// The menus, profiles and dialogs, reached through the game's main scene.
class MenusTest : public MainSceneTest {
protected:
    static constexpr const char* MENU = "MainScene/Canvas/MenuPanel";
    static constexpr const char* OPTIONS = "MainScene/Canvas/OptionsPanel";
    static constexpr const char* GATE = "MainScene/DialogCanvas/AdultCheckPanel";
    static constexpr const char* MESSAGE = "MainScene/DialogCanvas/MessagePanel";

    void SetUp() override
    {
        MainSceneTest::SetUp();
        Launch();
    }

    // Starts the game's scene on the current preferences (with this saved
    // users list, when given) and lets it settle.
    void Launch(const std::string& savedUsers = "")
    {
        if (!savedUsers.empty()) {
            Platform::Json saved = Platform::Json::object();
            saved["USERS"] = savedUsers;
            Platform::Preferences::Default().SetString(Shared::Persistence::DatabaseService::DATABASE_PLAYER_PREFS_KEY,
                                                       Platform::JsonCompactText(saved));
        }
        MainSceneTest::Launch("", 3);
    }
    // A new run of the app on the same preferences.
    void Relaunch(const std::string& savedUsers = "")
    {
        Restart();
        Launch(savedUsers);
    }

    void TypeInto(const std::string& fieldPath, const std::string& text)
    {
        Tap(fieldPath);
        driver->Type(text);
    }

    // The active children of `parent` in order, the shown copies of a pooled card.
    std::vector<Platform::SceneObject*> ShownChildren(const std::string& parent, const std::string& named = "")
    {
        std::vector<Platform::SceneObject*> result;
        if (Platform::SceneObject* object = Find(parent)) {
            for (auto& child : object->Children()) {
                if (child->ActiveSelf() && (named.empty() || child->Name() == named)) {
                    result.push_back(child.get());
                }
            }
        }
        return result;
    }

    // Answers the adult check that is on screen, rightly or with `answer`.
    void AnswerGate(const std::string& answer = "")
    {
        auto* gate = Get<AdultCheckPanelViewPresenter>(GATE);
        ASSERT_TRUE(gate);
        ASSERT_TRUE(Shown(std::string(GATE) + "/Panel"));
        std::string typed = answer.empty() ? std::to_string(gate->FirstNumber() + gate->SecondNumber()) : answer;
        TypeInto(std::string(GATE) + "/Panel/AnswerField", typed);
        Tap(std::string(GATE) + "/Panel/RespondButton");
    }
    void OpenOptions()
    {
        Tap(std::string(MENU) + "/TopBar/OptionsButton");
        AnswerGate();
        ASSERT_TRUE(Shown(OPTIONS));
    }

    // The "USERS" list as saved on the device.
    Platform::Json SavedUsers()
    {
        auto map = Platform::JsonParse(SavedPreferences());
        if (!map || !map->is_object() || !map->contains("USERS")) {
            return nullptr;
        }
        auto users = Platform::JsonParse((*map)["USERS"].get<std::string>());
        return users ? *users : nullptr;
    }
};

}  // namespace Testing
