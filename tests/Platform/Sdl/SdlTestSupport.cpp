// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/Platform/Sdl/SdlTestSupport.h"

#include "Platform/Core/ObjectTemplate.h"
#include "Platform/Resources/Resources.h"

#include <cstdlib>

namespace Testing {

namespace {
// Never a real display or sound device, whatever the machine has.
const bool driversChosen = [] {
    // This runs during static initialisation, before a test can open a window; the final 1
    // overwrites a value already in the environment.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    return true;
}();
}  // namespace

void SdlTest::SetUp()
{
    ASSERT_TRUE(driversChosen);
    HeadlessEngineTest::SetUp();
}

void SdlTest::TearDown()
{
    // Users go before what they use: the driver was given the screen, and the screen the window's
    // drawing backend and the engine.
    driver.reset();
    screen.reset();
    window.reset();
    HeadlessEngineTest::TearDown();
}

void SdlTest::Open(int width, int height)
{
    driver.reset();
    screen.reset();
    window.reset();
    Platform::WindowOptions options;
    options.width = width;
    options.height = height;
    options.offscreen = true;
    std::string error;
    window = Platform::SdlWindow::Open(options, error);
    // A failure returns from Open only, leaving screen and driver null while the calling test
    // carries on.
    ASSERT_TRUE(window) << error;
    screen = std::make_unique<Platform::Screen>(engine(), window->Width(), window->Height());
    screen->SetBackend(&window->Drawing());
    driver = std::make_unique<Platform::InputDriver>(*screen, [this] { Step(); });
}

void SdlTest::Settle()
{
    Step();
    // The limit keeps an endless animation from hanging the test; reaching it is not reported as a
    // failure.
    for (int i = 0; i < 600 && engine().NeedsFrame(); ++i) {
        Step();
    }
}

Platform::SceneObject* SdlTest::LoadScene(const std::string& id)
{
    auto scene = Platform::Resources::LoadTemplate(id);
    // A missing scene records a failure and yields null, so callers check the result before using
    // it.
    EXPECT_TRUE(scene) << id;
    return scene ? Platform::Instantiate(*scene, nullptr, false) : nullptr;
}

}  // namespace Testing
