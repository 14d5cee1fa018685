// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/Core/Clock.h"
#include "Platform/Core/Engine.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Testing {

// A fresh folder of a test's own, removed afterwards.
class TemporaryFolder : public Platform::TemporaryFolder {
public:
    TemporaryFolder() : Platform::TemporaryFolder("story-stars-test") {}
};

// A child process that runs `body`: it calls `ready` once it holds what the
// test needs (the constructor waits for that), then `waitForRelease`, which
// returns once the test calls Release (or the object goes).
class ChildProcess {
public:
    using Body = std::function<void(const std::function<void()>& ready, const std::function<void()>& waitForRelease)>;
    explicit ChildProcess(const Body& body);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    // Lets the child finish and waits for it; true when it exited cleanly.
    bool Release();

private:
    int pid = -1;
    int releaseWrite = -1;
};

// Collects what is logged while it lives.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> Errors() const;
    bool HasError(const std::string& part) const;
    void Clear() { lines.clear(); }

private:
    struct Line {
        Platform::LogLevel level;
        std::string text;
    };
    std::vector<Line> lines;
    Platform::Log::Sink previous;
};

// Takes the wiring faults (Platform/Core/Fault.h) reported while it lives,
// for a test of what a missing service does; anywhere else a fault fails
// the running test.
class FaultCapture {
public:
    FaultCapture();
    ~FaultCapture();
    const std::vector<std::string>& Lines() const { return *lines; }

private:
    // Apart from the capture, which the hook writes into: it is never copied.
    std::unique_ptr<std::vector<std::string>> lines = std::make_unique<std::vector<std::string>>();
    std::function<void(const std::string&)> previous;
};

// A headless engine on a fake clock, with the device preferences in a
// temporary folder. Restart() makes a new engine on the same preferences,
// as a relaunch of the app would.
class HeadlessEngineTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Advances the clock and runs frames.
    void Step(int frames = 1, double secondsPerFrame = 1.0 / 60.0);
    // Puts a tree described in JSON into the scene.
    Platform::SceneObject* Load(const std::string& json, Platform::SceneObject* parent = nullptr);
    virtual void Restart();
    // Reopens the preferences file, as a new process would see it.
    void ReopenPreferences();

    Platform::Engine& engine() { return *running; }

    Platform::FakeClock clock;
    std::unique_ptr<TemporaryFolder> data;
    std::unique_ptr<Platform::Engine> running;
    LogCapture log;
};

}  // namespace Testing
