// SPDX-License-Identifier: GPL-3.0-or-later
#include "App/ScriptMode.h"

#include "Platform/Core/Application.h"
#include "Platform/Core/SceneObject.h"
#include "Platform/Ui/ScriptRunner.h"
#include "Scripts/ViewPresenter/Components/TileComponentViewPresenter.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <iostream>
#include <string>
#include <utility>

namespace {
// Scripts and screenshots read aloud on the silent voice, whose timing is
// the same every run, unless STORY_STARS_SPEECH=espeak asks for the real one.
bool SpeechWanted()
{
    const char* choice = std::getenv("STORY_STARS_SPEECH");
    return choice && std::string(choice) == "espeak";
}
}  // namespace

ScriptMode::ScriptMode(GameSession::Settings scene, std::string scriptFile, std::string screenshotFile)
    : settings(std::move(scene)), scriptFile(std::move(scriptFile)), screenshotFile(std::move(screenshotFile))
{
    settings.scripted = true;
    settings.speak = SpeechWanted();
}

std::optional<int> ScriptMode::Init()
{
    if (!scriptFile.empty()) {
        script.open(scriptFile);
        if (!script) {
            std::fprintf(stderr, "Cannot read the script %s\n", scriptFile.c_str());
            return 1;
        }
    }
    if (!session.Open(settings)) {
        return 1;
    }
    if (!session.Window()) {
        const std::string product = Platform::Application::ProductName() + " " + Platform::Application::Version();
        std::fprintf(stderr, "%s: cannot draw (%s)\n", product.c_str(), session.WindowFault().c_str());
        return 1;
    }
    // Scripts start on the settled scene.
    Settle();
    if (const char* report = std::getenv("STORY_STARS_REPORT_SETTLED"); report && *report) {
        // For whole-process start-up timing: the wall clock, so that a
        // script outside can subtract the moment it started the program.
        timespec now{};
        clock_gettime(CLOCK_REALTIME, &now);
        std::fprintf(stderr, "settled at %lld ns\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
    }
    return std::nullopt;
}

void ScriptMode::Settle()
{
    for (int i = 0; i < 600 && (i == 0 || session.Engine().NeedsFrame()); ++i) {
        session.ScriptedStep();
    }
}

// The whole script is one turn: its steps drive the frames themselves.
Platform::AppMode::Turn ScriptMode::Iterate()
{
    int status = 0;
    if (!scriptFile.empty()) {
        Platform::ScriptRunner runner(session.Screen(), [this] { session.ScriptedStep(); }, std::cout);
        // A level's tile: its text, and the slot it was put in (0 while in the tray).
        runner.AddFields([](const Platform::SceneObject& object, Platform::ScriptRunner::Fields& fields) {
            if (auto* tile = object.GetComponent<TileComponentViewPresenter>()) {
                fields.emplace_back("tile", Platform::ScriptRunner::QuotedText(tile->Text()));
                fields.emplace_back("slot", std::to_string(tile->Slot()));
            }
        });
        status = runner.Run(script, scriptFile, std::cerr);
    }
    if (status == 0 && !screenshotFile.empty()) {
        Settle();
        if (!session.Screen().SaveScreenshot(screenshotFile)) {
            std::fprintf(stderr, "Cannot write %s\n", screenshotFile.c_str());
            status = 1;
        }
    }
    return {status};
}

int ScriptMode::Quit(int status)
{
    session.Engine().SendAppQuit();
    return status;
}
