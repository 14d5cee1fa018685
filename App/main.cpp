// SPDX-License-Identifier: GPL-3.0-or-later
// Story Stars: reads what it was asked to do and runs that mode, the game
// itself by default: in a window, or in the headless engine without a
// display, or as a page whose browser owns the loop.

#include "App/CommandLine.h"
#include "App/CommandMode.h"
#include "App/PlayMode.h"
#include "App/ScriptMode.h"
#include "App/Tour.h"
#include "Platform/Core/AppMode.h"
#include "Platform/Core/Application.h"
#include "Platform/Core/Random.h"
#include "Scripts/Commons/GameStartup.h"
#include "Scripts/Commons/ReadersTransfer.h"
#ifdef __EMSCRIPTEN__
#include "Platform/Web/WebPage.h"
#endif

#include <cstdio>
#include <iostream>
#include <memory>

namespace {

std::unique_ptr<Platform::AppMode> ModeFor(const CommandLine& options)
{
    if (options.help || options.bad) {
        // The usage on standard output when asked for, on standard error after a fault.
        return std::make_unique<CommandMode>([bad = options.bad] {
            std::fputs(CommandLine::Usage(), bad ? stderr : stdout);
            return bad ? 2 : 0;
        });
    }
    if (options.version) {
        return std::make_unique<CommandMode>([] {
            std::printf("story-stars %s\n", Platform::Application::Version().c_str());
            return 0;
        });
    }
    if (!options.tour.empty()) {
        // On a fresh data folder of its own, offscreen.
        return std::make_unique<CommandMode>([&options] {
            if (options.windowGiven) {
                return Tour::Run(options.tour, std::cout, std::cerr, Tour::Size{options.width, options.height});
            }
            return Tour::Run(options.tour, std::cout, std::cerr);
        });
    }
    if (!options.dataDirectory.empty()) {
        Platform::Application::SetDataDirectory(options.dataDirectory);
    }
    if (!options.exportFile.empty() || !options.importFile.empty()) {
        return std::make_unique<CommandMode>([&options] {
            bool import = !options.importFile.empty();
            return ReadersTransfer::RunCommand(import, import ? options.importFile : options.exportFile, std::cout, std::cerr);
        });
    }
    GameSession::Settings scene{options.width, options.height, false, true, options.scene, options.microphone};
    if (!options.script.empty() || !options.screenshot.empty()) {
        return std::make_unique<ScriptMode>(scene, options.script, options.screenshot);
    }
    return std::make_unique<PlayMode>(scene, options.frames);
}

}  // namespace

int main(int argc, char** argv)
{
    const CommandLine options = CommandLine::Read(argc, argv);
    if (!options.help && !options.bad && !options.version) {
        GameStartup::Apply();
        if (options.seed) {
            Platform::Random::Seed(*options.seed);
        }
    }
    std::unique_ptr<Platform::AppMode> mode = ModeFor(options);
#ifdef __EMSCRIPTEN__
    // The browser owns the loop: the page drives the game's turns from its animation frames.
    if (auto* play = dynamic_cast<PlayMode*>(mode.get())) {
        if (std::optional<int> status = play->Init()) {
            return *status;
        }
        GameSession& session = play->Session();
        if (session.Window()) {
            Platform::WebPage::Run(*play, session.Engine(), session.Screen(), *session.Window());
        }
        return Platform::AppMode::Loop(*play);  // headless: the desktop's loop
    }
#endif
    return Platform::AppMode::Run(*mode);
}
