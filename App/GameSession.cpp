// SPDX-License-Identifier: GPL-3.0-or-later
#include "App/GameSession.h"

#include "Platform/Core/Application.h"
#include "Platform/Core/LoadContext.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/ObjectTemplate.h"
#include "Platform/Resources/Resources.h"
#include "Platform/Sdl/MixerAudioBackend.h"
#include "Platform/Sdl/MixerSpeechOutput.h"
#include "Platform/Sdl/SdlDrawing.h"
#include "Platform/Sdl/SdlMicrophone.h"
#include "Platform/Listening/ReadingListener.h"
#ifndef __EMSCRIPTEN__
#include "Platform/Listening/PocketSphinxListener.h"
#include "Platform/Listening/WavFileMicrophone.h"
#endif
#include "Platform/Speech/EspeakSpeechBackend.h"
#include "Platform/Speech/SpeechReader.h"
#ifdef __EMSCRIPTEN__
#include "Platform/Web/WebSpeechBackend.h"
#endif

#include <cstdlib>

namespace {

// Builds what a run needs and takes it down again. Open makes the engine, tries for a window,
// starts the sound, joins the screen to the window's drawing and loads the scene last. A missing
// window or sound device does not make it fail; only a scene that cannot be loaded does. Sound
// installs its devices through static setters, so its destructor has to clear them again. Once
// Open has succeeded, a scripted run moves on by calls of ScriptedStep.
bool DisplayThere()
{
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (driver && *driver) {
        return true;  // the caller chose (offscreen in tests and CI)
    }
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // Empty variables count as unset. Nothing is opened here, so a true result is only a hint and
    // Open must still cope with a window that fails.
    return (x11 && *x11) || (wayland && *wayland);
}

std::unique_ptr<Platform::SpeechBackend> OpenSpeech()
{
#ifdef __EMSCRIPTEN__
    // Its voices may come later: the speakers show once they do.
    if (Platform::WebSpeechBackend::Exists()) {
        return std::make_unique<Platform::WebSpeechBackend>();
    }
    Platform::Log::Warning("Read aloud is off and the speaker buttons are hidden: this browser has no speech synthesis");
    return std::make_unique<Platform::SilentSpeechBackend>(false);
#else
    // The reason logged when no output opens, as the espeak backend, which is handed this string,
    // is then not tried.
    std::string why = "there is no sound device";
    if (auto output = Platform::MixerSpeechOutput::Open()) {
        if (auto espeak = Platform::EspeakSpeechBackend::Open(std::move(output), why)) {
            return espeak;
        }
    }
    Platform::Log::Warning("Read aloud is off and the speaker buttons are hidden: " + why);
    // Each path hands back a backend object, not null, so the caller can install the result
    // without a check.
    return std::make_unique<Platform::SilentSpeechBackend>(false);
#endif
}

}  // namespace

// Sound through the mixer when a device opens (SDL's dummy driver counts);
// otherwise the game stays silent but behaves the same. Listening: the
// microphone (none in scripts), or a recording heard in its place, and the
// recogniser, which loads its model only when a child first reads.
class GameSession::Sound {
public:
    explicit Sound(const Settings& settings)
    {
        // When no mixer opens, Set is not called and the audio backend stays as it was.
        if (auto mixer = Platform::MixerAudioBackend::Open()) {
            Platform::AudioBackend::Set(std::move(mixer));
        }
        if (settings.speak) {
            Platform::SpeechBackend::Set(OpenSpeech());
        }
#ifndef __EMSCRIPTEN__
        if (!settings.microphone.empty()) {
            Platform::WavFileMicrophone::Options heard;
            heard.fast = settings.scripted;
            heard.silenceSeconds = settings.scripted ? 12.0 : -1.0;
            std::string problem;
            if (auto recording = Platform::WavFileMicrophone::Open(settings.microphone, problem, heard)) {
                Platform::Microphone::Set(std::move(recording));
            } else {
                // A recording that cannot be opened is logged and the run goes on without it. The
                // real microphone does not step in, since its branch belongs to the outer
                // condition.
                Platform::Log::Error(problem);
            }
        } else if (!settings.scripted) {
            Platform::Microphone::Set(std::make_unique<Platform::SdlMicrophone>());
        }
        // The data directory is read at this point, so it must be settled before the session
        // opens.
        Platform::ReadingListener::Set(std::make_unique<Platform::PocketSphinxListener>(
            Platform::SpeechModel::DefaultRoots(Platform::Application::DataDirectory().string())));
#endif
    }
    ~Sound()
    {
        // The reverse of the constructor's order: listener, microphone, voice, mixer. The speech
        // reader is reset while its backend is still installed.
        Platform::ReadingListener::Set(nullptr);
        Platform::Microphone::Set(nullptr);
        Platform::SpeechReader::Reset();
        Platform::SpeechBackend::Set(nullptr);
        Platform::AudioBackend::Set(nullptr);
    }
    // A copy's destructor would clear the same shared backends a second time, while the other
    // object still counted on them.
    Sound(const Sound&) = delete;
    Sound& operator=(const Sound&) = delete;
};

// Defined here and not in the header because unique_ptr needs the complete Sound type, which only
// this file has.
GameSession::GameSession() = default;

GameSession::~GameSession()
{
    // The screen was given the engine and the window's drawing, so it goes before both. The engine
    // goes last, while the script clock it may point to is still alive.
    screen.reset();
    sound.reset();
    window.reset();
    engine.reset();
}

bool GameSession::Open(const Settings& settings)
{
    // With the script clock, time moves only when ScriptedStep advances it. A played run passes
    // null.
    engine = std::make_unique<Platform::Engine>(settings.scripted ? &scriptClock : nullptr);
    Platform::Resources::InstallTemplateResolver();

    display = DisplayThere();
    // A player without a display skips this block and why stays empty; PlayMode tells that case
    // apart by HasDisplay.
    if (display || settings.scripted) {
        Platform::WindowOptions options;
        options.width = settings.width;
        options.height = settings.height;
        options.offscreen = !display;
        options.title = Platform::Application::ProductName();
        options.applicationId = Platform::Application::Identifier();
        options.iconFile = Platform::Resources::FindPicture("Pictures/AppIcon").value_or("").string();
        window = Platform::SdlWindow::Open(options, why);
        if (!window && settings.scripted && display) {
            // A display that cannot be used still leaves offscreen drawing.
            options.offscreen = true;
            window = Platform::SdlWindow::Open(options, why);
        }
        if (window && window->IsOffscreen() && !settings.scripted) {
            // SDL fell back to drawing nowhere: for a player that is no window.
            window.reset();
            why = "the display cannot be used";
        }
    }
    sound = std::make_unique<Sound>(settings);

    // The window may come out in another size than asked for, so its own size wins. Without one
    // the settings still give the layout a size.
    screen = std::make_unique<Platform::Screen>(*engine, window ? window->Width() : settings.width,
                                                window ? window->Height() : settings.height);
    if (window) {
        screen->SetBackend(&window->Drawing());
    }

    std::string sceneId = settings.scene.empty() ? "MainScene" : "Scenes/" + settings.scene;
    try {
        // Loading fails in two ways: a null result when the scene is missing, and a LoadError,
        // which Instantiate below may also raise. Both are logged and end in false.
        auto scene = Platform::Resources::LoadTemplate(sceneId);
        if (!scene) {
            Platform::Log::Error("There is no scene " + sceneId + " in the resources");
            return false;
        }
        Platform::Instantiate(*scene, nullptr, false);
    } catch (const Platform::LoadError& error) {
        Platform::Log::Error(error.what());
        return false;
    }
    return true;
}

void GameSession::ScriptedStep()
{
    // The clock moves before the step, so the engine sees the new time in this frame; 60 calls
    // make one second.
    scriptClock.Advance(1.0 / 60.0);
    engine->Step();
    if (window && !window->IsOffscreen()) {
        window->Pump(*screen, 1.0 / 60.0);
    }
}
