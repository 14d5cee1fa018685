// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "App/GameSession.h"
#include "Platform/Core/AppMode.h"

#include <fstream>
#include <string>

// --script and --screenshot: the scene settles on the scripted clock, the
// script's steps run (a failing one ends with status 1), then the picture
// of the settled frame is written.
class ScriptMode : public Platform::AppMode {
public:
    // `scene` as the settings say, the steps of `scriptFile` (none when empty),
    // then the picture into `screenshotFile` (none when empty).
    ScriptMode(GameSession::Settings scene, std::string scriptFile, std::string screenshotFile);
    std::optional<int> Init() override;
    Turn Iterate() override;
    int Quit(int status) override;

private:
    // Frames until nothing asks for another (at most ten seconds of them).
    void Settle();

    GameSession::Settings settings;
    std::string scriptFile;
    std::string screenshotFile;
    std::ifstream script;
    GameSession session;
};
