// Story Stars: makes the engine, loads the main scene and runs the frame loop.

#include "Platform/Core/Application.h"
#include "Platform/Core/Engine.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/ObjectTemplate.h"
#include "Platform/Core/TypeRegistry.h"
#include "Platform/Resources/Resources.h"

#include <fmt/format.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

namespace {

struct Options {
    std::string dataDirectory;
    long long frames = -1;  // run this many frames, then quit (smoke runs)
    bool help = false;
};

Options ReadOptions(int argc, char** argv)
{
    Options options;
    for (int i = 1; i < argc; ++i) {
        std::string argument = argv[i];
        if (argument == "--data-dir" && i + 1 < argc) {
            options.dataDirectory = argv[++i];
        } else if (argument == "--frames" && i + 1 < argc) {
            options.frames = std::atoll(argv[++i]);
        } else if (argument == "--help" || argument == "-h") {
            options.help = true;
        } else {
            std::fprintf(stderr, "Unknown option %s\n", argument.c_str());
            options.help = true;
        }
    }
    return options;
}

// Waits for Ctrl+C / SIGTERM up to `seconds` (negative: without limit), using
// no CPU meanwhile. True when the app was asked to stop.
bool WaitForStop(const sigset_t& stopSignals, double seconds)
{
    int received;
    if (seconds < 0) {
        sigwait(&stopSignals, &received);
        return true;
    }
    timespec timeout{};
    timeout.tv_sec = static_cast<time_t>(seconds);
    timeout.tv_nsec = static_cast<long>((seconds - static_cast<double>(timeout.tv_sec)) * 1e9);
    received = sigtimedwait(&stopSignals, nullptr, &timeout);
    return received > 0;
}

}  // namespace

int main(int argc, char** argv)
{
    Options options = ReadOptions(argc, argv);
    if (options.help) {
        std::printf("Usage: story-stars [--data-dir FOLDER] [--frames N]\n");
        return 0;
    }
    if (!options.dataDirectory.empty()) {
        Platform::Application::SetDataDirectory(options.dataDirectory);
    }

    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    std::printf("%s %s: there is no window yet, so the headless engine runs the main scene.\n",
                Platform::Application::ProductName().c_str(), Platform::Application::Version().c_str());
    std::printf("Saved data: %s. Press Ctrl+C to stop.\n", Platform::Application::DataDirectory().string().c_str());
    std::fflush(stdout);

    Platform::Engine engine;
    Platform::Resources::InstallTemplateResolver();
    try {
        auto scene = Platform::Resources::LoadTemplate("MainScene");
        if (!scene) {
            Platform::Log::Error("The main scene is missing from the resources");
            return 1;
        }
        Platform::Instantiate(*scene, nullptr, false);
    } catch (const Platform::LoadError& error) {
        Platform::Log::Error(error.what());
        return 1;
    }

    long long frames = 0;
    for (;;) {
        if (options.frames >= 0 && frames >= options.frames) {
            break;
        }
        if (options.frames >= 0 || engine.NeedsFrame()) {
            engine.Step();
            ++frames;
            if (WaitForStop(stopSignals, 1.0 / engine.Time().targetFrameRate)) {
                break;
            }
            continue;
        }
        if (WaitForStop(stopSignals, engine.SecondsUntilNextTimedTask())) {
            break;
        }
    }
    engine.SendAppQuit();
    std::printf("Stopped after %lld frames.\n", frames);
    return 0;
}
