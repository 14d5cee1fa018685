// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/Ui/InputDriver.h"
#include "Platform/Ui/Screen.h"
#include "tests/Support/TestSupport.h"

#include <memory>
#include <string>

namespace Testing {

// A headless engine with a screen (approximate text metrics, no drawing)
// and a driver that taps and drags through the screen's input queue.
class UiTest : public HeadlessEngineTest {
protected:
    // The base fixture goes first, because the screen is constructed from its engine.
    void SetUp() override
    {
        HeadlessEngineTest::SetUp();
        MakeScreen(1080, 1920);
    }
    // The reverse of SetUp: the driver was built on the screen and the screen on the engine, so
    // each goes before what it uses.
    void TearDown() override
    {
        driver.reset();
        screen.reset();
        HeadlessEngineTest::TearDown();
    }
    // Can be called again within a test for another size. The explicit resets end the old pair
    // first; assignment alone would construct the new screen while the old one still existed.
    void MakeScreen(int width, int height)
    {
        driver.reset();
        screen.reset();
        screen = std::make_unique<Platform::Screen>(engine(), width, height);
        driver = std::make_unique<Platform::InputDriver>(*screen, [this] { Step(); });
    }
    Platform::SceneObject* Find(const std::string& path) { return engine().Find(path); }
    // Null when either the object or the component is missing.
    template <class T>
    T* Get(const std::string& path)
    {
        Platform::SceneObject* object = Find(path);
        return object ? object->GetComponent<T>() : nullptr;
    }
    void Tap(const std::string& path)
    {
        auto error = driver->Tap(path);
        // A fatal assertion returns from this helper only; the calling test goes on.
        ASSERT_FALSE(error) << *error;
    }
    void Drag(const std::string& path, Platform::Vec2 units, int pointerId = 0, int moves = 8)
    {
        auto error = driver->Drag(path, units, pointerId, moves);
        ASSERT_FALSE(error) << *error;
    }

    std::unique_ptr<Platform::Screen> screen;
    std::unique_ptr<Platform::InputDriver> driver;
};

}  // namespace Testing
