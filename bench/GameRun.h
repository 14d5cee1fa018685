// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/Core/TemporaryFolder.h"

// The real main scene on an offscreen window with its own data folder, as a
// player would reach it: for benchmarks of whole screens on the shipped
// content or on a larger copy of it.

#include "Platform/Core/Clock.h"
#include "Platform/Core/Engine.h"
#include "Platform/Sdl/SdlWindow.h"
#include "Platform/Ui/Screen.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

namespace Bench {

// A tall phone's window (1080 x 2340), offscreen with the software renderer; null with `why` when it cannot open.
std::unique_ptr<Platform::SdlWindow> OpenPhoneWindow(std::string& why);

// A resource root holding the shipped chapters of `collection` in English
// with every chapter's levels repeated `times` over; put before the shipped
// roots, it stands in for them.
class ContentFixture {
public:
    ContentFixture(const std::string& collection, int times);
    const std::filesystem::path& Root() const { return folder.Path(); }
    int LevelsPerChapter() const { return levelsPerChapter; }

private:
    Platform::TemporaryFolder folder;
    int levelsPerChapter = 0;
};

class GameRun {
public:
    // `extraRoot` (may be empty) goes before the shipped resource roots;
    // `readers` profiles are saved before the start.
    GameRun(const std::filesystem::path& extraRoot, int readers = 1);
    ~GameRun();
    GameRun(const GameRun&) = delete;
    GameRun& operator=(const GameRun&) = delete;

    // Empty when the main scene runs, else why not.
    const std::string& Failure() const { return failure; }

    void Step();
    // On until nothing asks for a frame; the frames it took.
    int Settle(int atLeast = 0);
    // Presses and releases the pointer in the middle of the object; false when it is not on the screen.
    bool Tap(const Platform::SceneObject& object);
    bool Tap(const std::string& path);
    Platform::SceneObject* Find(const std::string& path) const;
    bool Shown(const std::string& path) const;

    Platform::Engine& Engine() { return *engine; }
    Platform::Screen& Screen() { return *screen; }

private:
    Platform::TemporaryFolder data;
    std::string failure;
    Platform::FakeClock clock;
    std::unique_ptr<Platform::Engine> engine;
    std::unique_ptr<Platform::SdlWindow> window;
    std::unique_ptr<Platform::Screen> screen;
};

constexpr const char* CANVAS = "MainScene/Canvas/";

}  // namespace Bench
