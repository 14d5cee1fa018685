// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "App/GameSession.h"
#include "Platform/Core/AppMode.h"

#include <chrono>
#include <csignal>
#include <utility>

// The game as a player runs it: in a window, a frame when something needs
// one (paced at the target frame rate), otherwise a wait for input or the
// next timed task. Without a display the headless engine runs the scene
// the same way, waiting for Ctrl+C or SIGTERM instead of input.
class PlayMode : public Platform::AppMode {
public:
    // `frameLimit` frames and no more when it is not negative (smoke runs), each as soon as the last.
    PlayMode(GameSession::Settings scene, long long frameLimit) : settings(std::move(scene)), frameLimit(frameLimit) {}
    std::optional<int> Init() override;
    Turn Iterate() override;
    bool Event(double waitSeconds) override;
    int Quit(int status) override;

    GameSession& Session() { return session; }

private:
    using Clock = std::chrono::steady_clock;

    GameSession::Settings settings;
    long long frameLimit;
    GameSession session;
    sigset_t stopSignals{};
    long long frames = 0;
    bool frameRan = false;
    Clock::time_point frameStarted;
};
