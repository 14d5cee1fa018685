#pragma once

#include "Platform/Core/Random.h"
#include "Platform/Core/SceneObject.h"
#include "Platform/Json/Json.h"
#include "Platform/Localization/Localization.h"
#include "Platform/Persistence/Preferences.h"
#include "Platform/Ui/InputDriver.h"
#include "Platform/Ui/Screen.h"
#include "Platform/Ui/TextInputField.h"
#include "Platform/Ui/TextLabel.h"
#include "Scripts/Shared/Persistence/DatabaseService.h"
#include "Scripts/ViewPresenter/Panels/AdultCheckPanelViewPresenter.h"
#include "tests/Scripts/Shared/SharedTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Testing {

// The screens of the menus, profiles and dialogs in a scene laid out as the
// game's main scene is: the services, the main canvas with every screen in
// its order, and the dialog canvas above it. Objects are reached by their
// path from the scene's root ("Scene/Canvas/MenuPanel/...").
inline std::string MenusScene()
{
    auto pooled = [](const std::string& id, int amount) {
        return R"({ "$type": "PoolObjectConfig", "id": ")" + id + R"(", "template": ")" + id +
               R"(", "prePool": true, "prePoolAmount": )" + std::to_string(amount) + " }";
    };
    auto sound = [](const std::string& id) {
        return R"({ "$type": "AudioObjectConfig", "id": ")" + id + R"(", "audioType": "SFX", "volume": 1,
                   "template": { "name": ")" + id + R"(", "components": [ { "type": "AudioPlayer", "clip": "Sounds/)" + id + R"(" } ] } })";
    };
    std::string records = pooled("UserCard1Component", 1) + "," + pooled("UserCard2Component", 1) + "," +
                          pooled("UserCard3Component", 1) + "," + pooled("UserCard4Component", 1) + "," +
                          pooled("UserListElementComponent", 2) + "," + pooled("AvatarCardComponent", 16) + "," +
                          sound("ClickSFX") + "," + sound("CameraSFX") + "," + sound("CorrectSFX") + "," +
                          sound("IncorrectSFX") + "," + sound("ZeroStarsSFX");
    return R"({ "name": "Scene", "children": [
      { "name": "Services", "components": [
          { "type": "DatabaseService" }, { "type": "AssetsLoaderService" },
          { "type": "PoolFactory", "poolFactoryConfig": { "poolObjectsConfigs": [ )" + records + R"( ] } },
          { "type": "AudioService" }, { "type": "ReadAloudService" } ] },
      { "name": "Canvas", "components": [ { "type": "Canvas" },
          { "type": "CanvasScaler", "referenceResolution": [1080, 1920], "matchWidthOrHeight": 0 }, { "type": "LayoutRect" } ],
        "children": [
          { "template": "Screens/MenuPanel" }, { "template": "Screens/LevelSelectPanel" }, { "template": "Screens/LevelPanel" },
          { "template": "Screens/OptionsPanel" }, { "template": "Screens/UserImagePanel" },
          { "template": "Screens/LanguageSelectPanel" }, { "template": "Screens/RateAppPanel" },
          { "template": "Screens/GameModeSelectPanel" } ] },
      { "name": "DialogCanvas", "components": [ { "type": "Canvas", "sortOrder": 10 }, { "type": "LayoutRect" } ],
        "children": [ { "template": "Screens/MessagePanel" }, { "template": "Screens/AdultCheckPanel" } ] } ] })";
}

class MenusTest : public ServicesTest {
protected:
    static constexpr const char* MENU = "Scene/Canvas/MenuPanel";
    static constexpr const char* OPTIONS = "Scene/Canvas/OptionsPanel";
    static constexpr const char* GATE = "Scene/DialogCanvas/AdultCheckPanel";
    static constexpr const char* MESSAGE = "Scene/DialogCanvas/MessagePanel";

    void SetUp() override
    {
        ServicesTest::SetUp();
        Platform::Localization::SetSystemLanguageSource([] { return std::string("en_GB.UTF-8"); });
        Platform::Localization::Reset();
        Launch();
    }
    void TearDown() override
    {
        driver.reset();
        screen.reset();
        Platform::Random::SetSource({});
        ServicesTest::TearDown();
        Platform::Localization::Reset();
        Platform::Localization::SetSystemLanguageSource({});
    }

    // Starts the game's scene on the current preferences and lets it settle.
    void Launch(const std::string& savedUsers = "")
    {
        if (!savedUsers.empty()) {
            Platform::Json saved = Platform::Json::object();
            saved["USERS"] = savedUsers;
            Platform::Preferences::Default().SetString(Shared::Persistence::DatabaseService::DATABASE_PLAYER_PREFS_KEY,
                                                       Platform::JsonCompactText(saved));
        }
        screen = std::make_unique<Platform::Screen>(engine(), 1080, 1920);
        driver = std::make_unique<Platform::InputDriver>(*screen, [this] { Step(); });
        Load(MenusScene());
        Step(3);
    }
    // A new run of the app on the same preferences.
    void Relaunch(const std::string& savedUsers = "")
    {
        driver.reset();
        screen.reset();
        Restart();
        Launch(savedUsers);
    }

    Platform::SceneObject* Find(const std::string& path) { return engine().Find(path); }
    template <class T>
    T* Get(const std::string& path)
    {
        Platform::SceneObject* object = Find(path);
        return object ? object->GetComponent<T>() : nullptr;
    }
    bool Shown(const std::string& path)
    {
        Platform::SceneObject* object = Find(path);
        return object && object->ActiveInHierarchy();
    }
    std::string TextOf(const std::string& path)
    {
        auto* label = Get<Platform::TextLabel>(path);
        return label ? label->Text() : "<no label at " + path + ">";
    }
    void Tap(const std::string& path)
    {
        auto error = driver->Tap(path);
        ASSERT_FALSE(error) << *error;
    }
    // Taps the middle of an object that has no path of its own (pooled copies share their names).
    void TapOn(Platform::SceneObject& object)
    {
        auto rect = screen->WindowRectOf(object);
        ASSERT_TRUE(rect) << object.Path() << " is not on the screen";
        screen->PointerDown(0, rect->Center());
        Step();
        screen->PointerUp(0, rect->Center());
        Step();
    }
    // Taps a point of the window (pixels from the top-left corner).
    void TapAt(Platform::Vec2 point)
    {
        screen->PointerDown(0, point);
        Step();
        screen->PointerUp(0, point);
        Step();
    }
    void TypeInto(const std::string& fieldPath, const std::string& text)
    {
        Tap(fieldPath);
        driver->Type(text);
    }
    // Seconds of frames at 60 per second (animations).
    void Wait(double seconds) { Step(static_cast<int>(seconds * 60.0) + 1); }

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
        std::string saved =
            Platform::Preferences::Default().GetString(Shared::Persistence::DatabaseService::DATABASE_PLAYER_PREFS_KEY);
        auto map = Platform::JsonParse(saved);
        if (!map || !map->is_object() || !map->contains("USERS")) {
            return nullptr;
        }
        auto users = Platform::JsonParse((*map)["USERS"].get<std::string>());
        return users ? *users : nullptr;
    }

    std::unique_ptr<Platform::Screen> screen;
    std::unique_ptr<Platform::InputDriver> driver;
};

}  // namespace Testing
