// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/Sdl/SdlDrawing.h"
#include "Platform/Sdl/SdlWindow.h"
#include "Platform/Ui/InputDriver.h"
#include "Platform/Ui/Screen.h"
#include "tests/Support/TestSupport.h"

#include <memory>
#include <string>

namespace Testing {

// A headless engine drawing through SDL's offscreen video driver and the
// software renderer: the real drawing path without a display.
class SdlTest : public HeadlessEngineTest {
protected:
    void SetUp() override;
    void TearDown() override;
    void Open(int width, int height);
    // Steps until nothing asks for another frame.
    void Settle();
    Platform::SceneObject* LoadScene(const std::string& id);
    Platform::SceneObject* Find(const std::string& path) { return engine().Find(path); }

    std::unique_ptr<Platform::SdlWindow> window;
    std::unique_ptr<Platform::Screen> screen;
    std::unique_ptr<Platform::InputDriver> driver;
    TemporaryFolder files;
};

}  // namespace Testing
