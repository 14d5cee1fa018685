// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/Core/Clock.h"
#include "Platform/Core/Engine.h"
#include "Platform/Sdl/SdlWindow.h"
#include "Platform/Ui/Screen.h"

#include <memory>
#include <string>

// What a run of a scene stands on, made in the order it needs: the engine
// (on a game clock of exactly one 60th of a second per frame when the run
// is scripted, so that it comes out the same every time), a window when one
// can be opened, sound and listening, the screen, and the scene. Torn down the other way
// round: the sound goes before the window closes SDL.
class GameSession {
public:
    struct Settings {
        int width = 1280;
        int height = 800;
        bool scripted = false;  // a script or a screenshot: offscreen drawing is enough
        bool speak = true;      // open the voice (a silent one otherwise)
        std::string scene;      // empty: the main scene
        std::string microphone; // a WAV recording heard in place of the microphone
    };

    GameSession();
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    // False when the scene cannot be loaded (logged).
    bool Open(const Settings& settings);

    Platform::Engine& Engine() { return *engine; }
    Platform::Screen& Screen() { return *screen; }
    // Null when no window could be opened; WindowFault() says why.
    Platform::SdlWindow* Window() { return window.get(); }
    const std::string& WindowFault() const { return why; }
    bool HasDisplay() const { return display; }
    // One frame on the scripted clock (and the window's input, when it shows).
    void ScriptedStep();

private:
    class Sound;

    Platform::FakeClock scriptClock;
    std::unique_ptr<Platform::Engine> engine;
    std::unique_ptr<Platform::SdlWindow> window;
    std::unique_ptr<Sound> sound;
    std::unique_ptr<Platform::Screen> screen;
    std::string why;
    bool display = false;
};
