// SPDX-License-Identifier: GPL-3.0-or-later
#include "App/PlayMode.h"

#include "Platform/Core/Application.h"

#include <cstdio>
#include <ctime>
#include <string>
#include <thread>

namespace {
// Waits for Ctrl+C / SIGTERM up to `seconds` (negative: without limit), using
// no CPU meanwhile. True when the app was asked to stop.
bool WaitForStop(const sigset_t& stopSignals, double seconds)
{
    int received;
    if (seconds < 0) {
        // Both signals must already be blocked, as Init does. Otherwise Ctrl+C would end the
        // program by its default action, and Quit would not run.
        sigwait(&stopSignals, &received);
        return true;
    }
    timespec timeout{};
    timeout.tv_sec = static_cast<time_t>(seconds);
    // Nanoseconds must stay below one billion, so the whole seconds are taken off first: 2.25
    // gives 2 s and 250000000 ns.
    timeout.tv_nsec = static_cast<long>((seconds - static_cast<double>(timeout.tv_sec)) * 1e9);
    received = sigtimedwait(&stopSignals, nullptr, &timeout);
    // A timeout gives -1, which means carry on.
    return received > 0;
}
}  // namespace

std::optional<int> PlayMode::Init()
{
    if (!session.Open(settings)) {
        return 1;
    }
    const std::string product = Platform::Application::ProductName() + " " + Platform::Application::Version();
    const std::string data = Platform::Application::DataDirectory().string();
    if (Platform::SdlWindow* window = session.Window()) {
        std::printf("%s: %dx%d window, renderer %s.\n", product.c_str(), window->Width(), window->Height(),
                    window->RendererDescription().c_str());
        std::printf("Saved data: %s. F11 switches full screen; close the window or press Ctrl+C to stop.\n", data.c_str());
    } else {
        std::string reason = session.HasDisplay() ? "no window could be opened (" + session.WindowFault() + ")" : "there is no display";
        std::printf("%s: %s, so the headless engine runs the scene.\n", product.c_str(), reason.c_str());
        std::printf("Saved data: %s. Press Ctrl+C to stop.\n", data.c_str());
        // Only the run without a window waits on this set; with one, Event pumps the window
        // instead.
        sigemptyset(&stopSignals);
        sigaddset(&stopSignals, SIGINT);
        sigaddset(&stopSignals, SIGTERM);
        pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    }
    // Output into a pipe or file is buffered, so these lines could otherwise stay unseen until the
    // end.
    std::fflush(stdout);
    return std::nullopt;
}

Platform::AppMode::Turn PlayMode::Iterate()
{
    Platform::Engine& engine = session.Engine();
    // Checked before the step: a limit of 3 steps three times and ends on the fourth call, and 0
    // ends without a frame.
    if (frameLimit >= 0 && frames >= frameLimit) {
        return {0};
    }
    frameRan = frameLimit >= 0 || engine.NeedsFrame();
    if (!frameRan) {
        // Without a window, a negative time reaches WaitForStop as a wait without limit.
        return {std::nullopt, false, engine.SecondsUntilNextTimedTask()};
    }
    frameStarted = Clock::now();
    engine.Step();
    ++frames;
    double budget = 1.0 / engine.Time().targetFrameRate;
    if (!session.Window()) {
        return {std::nullopt, true, budget};
    }
    double left = budget - std::chrono::duration<double>(Clock::now() - frameStarted).count();
    // At 60 frames a second a step of 5 ms leaves about 11.7 ms; one that overruns gives 0, not a
    // negative wait.
    return {std::nullopt, true, left > 0.0 ? left : 0.0};
}

bool PlayMode::Event(double waitSeconds)
{
    Platform::SdlWindow* window = session.Window();
    if (!window) {
        // The meaning flips: WaitForStop is true on a stop, Event is true while the run goes on.
        return !WaitForStop(stopSignals, waitSeconds);
    }
    bool running = window->Pump(session.Screen(), waitSeconds);
    if (running && frameRan && waitSeconds > 0.0) {
        // Input may arrive early; the next frame still waits its turn.
        double budget = 1.0 / session.Engine().Time().targetFrameRate;
        double rest = budget - std::chrono::duration<double>(Clock::now() - frameStarted).count();
        // Input 6 ms into a 16.7 ms frame leaves about 10.7 ms to sleep. When no frame is due,
        // there is nothing to pace.
        if (rest > 0.0 && (frameLimit >= 0 || session.Engine().NeedsFrame())) {
            std::this_thread::sleep_for(std::chrono::duration<double>(rest));
        }
    }
    return running;
}

int PlayMode::Quit(int status)
{
    // Sent while the session still holds the engine and the scene, which its destructor takes down
    // later.
    session.Engine().SendAppQuit();
    std::printf("Stopped after %lld frames.\n", frames);
    return status;
}
