// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/Core/ObjectTemplate.h"
#include "Platform/Core/SceneObject.h"
#include "Platform/Localization/Localization.h"
#include "Platform/Persistence/Preferences.h"
#include "Platform/Resources/Resources.h"
#include "Platform/Ui/InputDriver.h"
#include "Platform/Ui/Screen.h"
#include "Platform/Ui/ScreenStack.h"
#include "Platform/Ui/TextLabel.h"
#include "Scripts/Shared/Persistence/DatabaseService.h"
#include "Scripts/ViewPresenter/Components/InputGuard.h"
#include "tests/Scripts/Shared/SharedTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace Testing {

// The game's main scene from the resources (or a tree given in JSON) on a
// 1080 x 1920 screen of a headless engine, with a driver that taps through
// the real hit testing. The helpers take paths from `root`, the scene's
// root unless a fixture starts them further in (CANVAS: "MenuPanel/Body").
// The interface starts in English whatever the machine's language is. Relaunch() is a new run of the app on the same preferences.
class MainSceneTest : public ServicesTest {
protected:
    static constexpr const char* CANVAS = "MainScene/Canvas/";
    static constexpr const char* DIALOGS = "MainScene/DialogCanvas/";

    void SetUp() override
    {
        ServicesTest::SetUp();
        Platform::Localization::SetSystemLanguageSource([] { return std::string("en_GB.UTF-8"); });
    }
    void TearDown() override
    {
        ExpectLayoutChecked();
        driver.reset();
        screen.reset();
        ServicesTest::TearDown();
    }
    // Every incremental layout of the run placed each rectangle where a full one would.
    void ExpectLayoutChecked()
    {
        if (screen) {
            EXPECT_THAT(screen->LayoutCheckFaults(), ::testing::IsEmpty());
        }
    }

    // Puts the scene on a new screen and runs `frames` frames.
    void Launch(const std::string& sceneText = "", int frames = 30)
    {
        screen = std::make_unique<Platform::Screen>(engine(), 1080, 1920);
        screen->SetLayoutCheck(true);
        driver = std::make_unique<Platform::InputDriver>(*screen, [this] { Step(); });
        if (sceneText.empty()) {
            auto scene = Platform::Resources::LoadTemplate("MainScene");
            ASSERT_TRUE(scene) << "there is no main scene in the resources";
            Platform::Instantiate(*scene, nullptr, false);
        } else {
            Load(sceneText);
        }
        Step(frames);
    }
    // A new engine on the same preferences; the screen goes first.
    void Restart() override
    {
        ExpectLayoutChecked();
        driver.reset();
        screen.reset();
        ServicesTest::Restart();
    }
    // A new run of the app on the same preferences. The old run does not
    // quit first, so what it saved is what it wrote without being told.
    void Relaunch(const std::string& sceneText = "", int frames = 30)
    {
        Restart();
        Launch(sceneText, frames);
    }

    Platform::SceneObject* Find(const std::string& path) const { return driver->Find(root + path); }
    template <class T>
    T* Get(const std::string& path) const
    {
        Platform::SceneObject* object = Find(path);
        return object ? object->GetComponent<T>() : nullptr;
    }
    bool Shown(const std::string& path) const { return driver->Shown(root + path); }
    std::string TextOf(const std::string& path) const
    {
        auto* label = Get<Platform::TextLabel>(path);
        return label ? label->Text() : "<no label at " + path + ">";
    }

    // Whether a screen's input guard, or the screen stack in a switch, is taking the touches now.
    bool Guarded()
    {
        Platform::SceneObject* scene = engine().Find("MainScene");
        if (!scene) {
            return false;
        }
        for (InputGuard* guard : scene->GetComponentsInChildren<InputGuard>()) {
            if (guard->IsBlocking()) {
                return true;
            }
        }
        for (Platform::ScreenStack* stack : scene->GetComponentsInChildren<Platform::ScreenStack>()) {
            if (stack->IsSwitching()) {
                return true;
            }
        }
        return false;
    }
    // Waits, as a child who looks before touching would, until no guard is up (at most ten seconds).
    void Settle()
    {
        for (int frame = 0; frame < 600 && Guarded(); ++frame) {
            Step();
        }
    }
    // A tap once the screens have settled; then what it started (an answer's feedback) plays out.
    void Tap(const std::string& path)
    {
        Settle();
        auto error = driver->Tap(root + path);
        ASSERT_FALSE(error) << *error;
        Settle();
    }
    // For the copies of a pooled card, which share their names.
    void Tap(const Platform::SceneObject& object)
    {
        Settle();
        TapAtOnce(object);
        Settle();
    }
    // The same tap without waiting for anything (a quick second tap).
    void TapAtOnce(const Platform::SceneObject& object)
    {
        auto error = driver->Tap(object);
        ASSERT_FALSE(error) << *error;
    }
    // A point of the window, in pixels from the top-left corner.
    void TapAt(Platform::Vec2 point) { driver->TapAt(point); }
    // Seconds of frames at 60 per second (animations).
    void Wait(double seconds) { Step(static_cast<int>(seconds * 60.0) + 1); }

    // The saved map as the device holds it now.
    std::string SavedPreferences() const
    {
        return Platform::Preferences::Default().GetString(Shared::Persistence::DatabaseService::DATABASE_PLAYER_PREFS_KEY);
    }

    std::string root;
    std::unique_ptr<Platform::Screen> screen;
    std::unique_ptr<Platform::InputDriver> driver;
};

}  // namespace Testing
