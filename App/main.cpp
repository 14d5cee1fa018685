// Story Stars: makes the engine, loads the main scene (or the one named by
// --scene) and runs the frame loop in a window; without a display it runs
// the scene in the headless engine.

#include "App/Tour.h"
#include "Platform/Core/Application.h"
#include "Platform/Core/Clock.h"
#include "Platform/Core/Engine.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Random.h"
#include "Platform/Core/ObjectTemplate.h"
#include "Platform/Core/TypeRegistry.h"
#include "Platform/Resources/Resources.h"
#include "Platform/Sdl/SdlDrawing.h"
#include "Platform/Sdl/MixerAudioBackend.h"
#include "Platform/Sdl/MixerSpeechOutput.h"
#include "Platform/Speech/EspeakSpeechBackend.h"
#include "Platform/Speech/SpeechReader.h"
#include "Platform/Sdl/SdlWindow.h"
#include "Platform/Ui/Screen.h"
#include "Platform/Ui/ScriptRunner.h"
#include "Scripts/Commons/GameStartup.h"
#include "Scripts/Commons/ReadersTransfer.h"
#ifdef __EMSCRIPTEN__
#include "Platform/Web/WebPage.h"
#include "Platform/Web/WebSpeechBackend.h"
#endif

#include <fmt/format.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iostream>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <thread>

namespace {

// Reads the command line into an Options record, from which main picks one way to run: usage text,
// tour, readers' transfer, a scripted run, the headless loop or the window loop. The first three
// return before an engine exists in main. The others share one engine, screen and loaded scene,
// and differ in who moves time on: the scripted run steps a fake clock itself, while both loops
// step only when a frame is due and otherwise wait for the next timed task. Once the scene is
// loaded, each of these paths ends with SendAppQuit, while the screen and engine still exist.
struct Options {
    std::string dataDirectory;
    long long frames = -1;  // run this many frames, then quit (smoke runs)
    int width = 1280;
    int height = 800;
    // Tells a size that was asked for from the default one: the tour walks every shape unless this
    // is set.
    bool windowGiven = false;
    std::string scene;
    std::string screenshot;
    std::string script;
    std::string tour;
    std::string exportFile;  // --export: write the readers there, then quit
    std::string importFile;  // --import: merge the readers from there, then quit
    std::optional<std::uint32_t> seed;  // the game's random starts here (repeatable runs)
    bool help = false;
    // Set instead of stopping at once, so that one run reports every faulty argument before main
    // prints the usage.
    bool bad = false;
};

// Reads "WIDTHxHEIGHT". Both results are written only after every check has passed, so a refused
// text leaves the defaults as they were. "1080x2340" has its x at index 4; the first number stops
// there and the second stops at the end of the text.
bool ReadSize(const std::string& text, int& width, int& height)
{
    std::size_t x = text.find_first_of("xX");
    if (x == std::string::npos) {
        return false;
    }
    char* end = nullptr;
    long w = std::strtol(text.c_str(), &end, 10);
    // The first number must run right up to the x: "10a0x800" stops at index 2 while the x is at
    // 4. "x800" gets past this line, since nothing is converted and the x is at 0, but its width
    // of 0 fails the range check below.
    if (end != text.c_str() + x) {
        return false;
    }
    long h = std::strtol(text.c_str() + x + 1, &end, 10);
    // Refuses trailing text such as "1280x800px", and a missing height, which reads as 0. A number
    // too long for strtol comes back as the largest long, so the upper limit catches it too, and
    // the casts to int below lose nothing.
    if (*end != '\0' || w < 64 || h < 64 || w > 16384 || h > 16384) {
        return false;
    }
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

// Accepts plain decimal digits only; the seed is left untouched when the text is refused.
bool ReadSeed(const std::string& text, std::optional<std::uint32_t>& seed)
{
    // Ten digits is the length of 4294967295, the largest seed. The digits-only test keeps out
    // signs and spaces, which strtoull would accept, and ten digits cannot overflow its result.
    if (text.empty() || text.size() > 10 || text.find_first_not_of("0123456789") != std::string::npos) {
        return false;
    }
    unsigned long long value = std::strtoull(text.c_str(), nullptr, 10);
    // Ten digits can still be too many: 4294967296 passes the length test and is refused here.
    if (value > std::numeric_limits<std::uint32_t>::max()) {
        return false;
    }
    seed = static_cast<std::uint32_t>(value);
    return true;
}

// Goes from left to right, and an option with a value also consumes the argument after it through
// ++i. When an option is repeated, the last one wins.
Options ReadOptions(int argc, char** argv)
{
    Options options;
    for (int i = 1; i < argc; ++i) {
        std::string argument = argv[i];
        // False for the last argument, so a closing "--seed" without its number matches no branch
        // above the last and is reported as an unknown option.
        bool hasValue = i + 1 < argc;
        if (argument == "--data-dir" && hasValue) {
            options.dataDirectory = argv[++i];
        } else if (argument == "--frames" && hasValue) {
            options.frames = std::atoll(argv[++i]);
        } else if (argument == "--window" && hasValue) {
            if (!ReadSize(argv[++i], options.width, options.height)) {
                std::fprintf(stderr, "--window needs a size such as 1080x2340, not %s\n", argv[i]);
                options.bad = true;
            }
            options.windowGiven = true;
        } else if (argument == "--scene" && hasValue) {
            options.scene = argv[++i];
        } else if (argument == "--screenshot" && hasValue) {
            options.screenshot = argv[++i];
        } else if (argument == "--script" && hasValue) {
            options.script = argv[++i];
        } else if (argument == "--tour" && hasValue) {
            options.tour = argv[++i];
        } else if ((argument == "--export" || argument == "--import") && hasValue) {
            (argument == "--export" ? options.exportFile : options.importFile) = argv[++i];
            // Tested after each of the two is stored, so the clash is found in whichever order
            // they are given.
            if (!options.exportFile.empty() && !options.importFile.empty()) {
                std::fputs("--export and --import cannot be used together\n", stderr);
                options.bad = true;
            }
        } else if (argument == "--seed" && hasValue) {
            if (!ReadSeed(argv[++i], options.seed)) {
                std::fprintf(stderr, "--seed needs a whole number from 0 to 4294967295, not %s\n", argv[i]);
                options.bad = true;
            }
        } else if (argument == "--help" || argument == "-h") {
            options.help = true;
        } else {
            std::fprintf(stderr, "Unknown option %s\n", argument.c_str());
            options.bad = true;
        }
    }
    return options;
}

const char* kUsage =
    "Usage: story-stars [--data-dir FOLDER] [--window WxH] [--scene NAME] [--screenshot FILE] [--script FILE]\n"
    "                   [--tour FOLDER] [--seed N] [--frames N] [--export FILE | --import FILE]\n"
    "  --data-dir FOLDER   where the saved progress lives\n"
    "  --window WxH        the window's size (default 1280x800; 1080x2340 is a tall phone)\n"
    "  --scene NAME        load Resources/Scenes/NAME.json instead of the main scene\n"
    "  --screenshot FILE   write the first settled frame as PNG and quit\n"
    "  --script FILE       run the steps of a script (tap, drag, type, key, frames, seconds,\n"
    "                      screenshot, print, expect, quit), then quit; a failing step ends with status 1\n"
    "  --tour FOLDER       walk every screen and dialog in portrait and landscape, offscreen,\n"
    "                      on a fresh data folder, and write one PNG each into FOLDER; with\n"
    "                      --window, in that shape only; it fails on what is off the screen,\n"
    "                      out of its box, or smaller than a child can use\n"
    "  --seed N            start the game's random numbers at N, so that a run can be repeated\n"
    "  --frames N          run N frames and quit\n"
    "  --export FILE       write every reader with their stars and history into FILE, and quit\n"
    "  --import FILE       merge the readers of such a file into the saved ones, and quit;\n"
    "                      a refused file changes nothing and ends with status 1\n"
    "Without a display, screenshots and scripts draw offscreen; the game itself runs headless.\n";

// Judges by environment variables alone and opens nothing, so main must still cope with a window
// that fails to open. A variable that is set but empty counts as not set.
bool HasDisplay()
{
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (driver && *driver) {
        return true;  // the caller chose (offscreen in tests and CI)
    }
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

// Waits for Ctrl+C / SIGTERM up to `seconds` (negative: without limit), using
// no CPU meanwhile. True when the app was asked to stop.
bool WaitForStop(const sigset_t& stopSignals, double seconds)
{
    int received;
    if (seconds < 0) {
        // Needs the signals blocked beforehand, which RunHeadless does before its loop.
        sigwait(&stopSignals, &received);
        return true;
    }
    timespec timeout{};
    // Splits the time into whole seconds and the remaining nanoseconds, which must stay below one
    // billion: 1.25 becomes 1 second and 250000000 nanoseconds.
    timeout.tv_sec = static_cast<time_t>(seconds);
    timeout.tv_nsec = static_cast<long>((seconds - static_cast<double>(timeout.tv_sec)) * 1e9);
    received = sigtimedwait(&stopSignals, nullptr, &timeout);
    // A signal's number is positive. A timeout, or an interruption by some other signal, gives -1
    // and so reads as "not asked to stop"; the caller's loop then simply looks again.
    return received > 0;
}

int RunHeadless(Platform::Engine& engine, const Options& options)
{
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // Blocked signals stay pending until WaitForStop collects them. Unblocked, their default
    // action would end the process before SendAppQuit below is reached.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    long long frames = 0;
    for (;;) {
        // Checked before the step, so "--frames 0" runs no frame at all. A negative count never
        // ends the loop.
        if (options.frames >= 0 && frames >= options.frames) {
            break;
        }
        if (options.frames >= 0 || engine.NeedsFrame()) {
            engine.Step();
            ++frames;
            // One wait both paces the loop and listens for a stop: at a target of 60 frames a
            // second it lasts about 16.7 ms after each step.
            if (WaitForStop(stopSignals, 1.0 / engine.Time().targetFrameRate)) {
                break;
            }
            continue;
        }
        // Nothing to draw: sleeps until the next timed task, or, when none is left and the time is
        // negative, until a signal comes.
        if (WaitForStop(stopSignals, engine.SecondsUntilNextTimedTask())) {
            break;
        }
    }
    engine.SendAppQuit();
    std::printf("Stopped after %lld frames.\n", frames);
    return 0;
}

// The frame loop in a window: a frame when something needs one (paced at
// the target frame rate), otherwise a wait for input or the next timed task.
int RunWindow(Platform::Engine& engine, Platform::Screen& screen, Platform::SdlWindow& window, const Options& options)
{
    using Clock = std::chrono::steady_clock;
    long long frames = 0;
    bool running = true;
    while (running) {
        if (options.frames >= 0 && frames >= options.frames) {
            break;
        }
        if (options.frames >= 0 || engine.NeedsFrame()) {
            // The frame's budget counts from here, so the step's own time is part of it. At 60
            // frames a second the budget is 16.7 ms; after a 5 ms step, Pump may wait 11.7 ms. If
            // input ends that wait after 2 ms, the remaining 9.7 ms are slept below.
            auto started = Clock::now();
            engine.Step();
            ++frames;
            double budget = 1.0 / engine.Time().targetFrameRate;
            double left = budget - std::chrono::duration<double>(Clock::now() - started).count();
            // Held at zero when the step overran its budget, because a negative time is what the
            // idle wait below passes when no timed task is left.
            running = window.Pump(screen, left > 0.0 ? left : 0.0);
            // Input may arrive early; the next frame still waits its turn.
            double rest = budget - std::chrono::duration<double>(Clock::now() - started).count();
            // Sleeps only if another frame follows. Otherwise the loop goes straight to the idle
            // wait, where input is answered without delay.
            if (running && rest > 0.0 && (options.frames >= 0 || engine.NeedsFrame())) {
                std::this_thread::sleep_for(std::chrono::duration<double>(rest));
            }
            continue;
        }
        running = window.Pump(screen, engine.SecondsUntilNextTimedTask());
    }
    engine.SendAppQuit();
    std::printf("Stopped after %lld frames.\n", frames);
    return 0;
}

// Scripts and screenshots read aloud on the silent voice, whose timing is
// the same every run, unless STORY_STARS_SPEECH=espeak asks for the real one.
bool SpeechWanted()
{
    const char* choice = std::getenv("STORY_STARS_SPEECH");
    return choice && std::string(choice) == "espeak";
}

// Never returns null: whatever cannot be opened ends in a silent backend and a logged reason.
std::unique_ptr<Platform::SpeechBackend> OpenSpeech()
{
#ifdef __EMSCRIPTEN__
    auto browser = std::make_unique<Platform::WebSpeechBackend>();
    if (browser->Available()) {
        return browser;
    }
    Platform::Log::Warning("Read aloud is off and the speaker buttons are hidden: this browser has no speech synthesis");
    return std::make_unique<Platform::SilentSpeechBackend>(false);
#else
    // Holds the reason for the case where no output opens; when one does, the speech engine's Open
    // receives this string and can replace it.
    std::string why = "there is no sound device";
    if (auto output = Platform::MixerSpeechOutput::Open()) {
        if (auto espeak = Platform::EspeakSpeechBackend::Open(std::move(output), why)) {
            return espeak;
        }
    }
    Platform::Log::Warning("Read aloud is off and the speaker buttons are hidden: " + why);
    return std::make_unique<Platform::SilentSpeechBackend>(false);
#endif
}

}  // namespace

int main(int argc, char** argv)
{
    Options options = ReadOptions(argc, argv);
    // A faulty argument outweighs --help: the usage then goes to stderr with status 2 instead of
    // stdout with 0.
    if (options.help || options.bad) {
        std::fputs(kUsage, options.bad ? stderr : stdout);
        return options.bad ? 2 : 0;
    }
    GameStartup::Apply();
    if (options.seed) {
        Platform::Random::Seed(*options.seed);
    }
    // Returns before --data-dir is applied, since each walk sets a temporary data folder of its
    // own.
    if (!options.tour.empty()) {
        if (options.windowGiven) {
            return Tour::Run(options.tour, std::cout, std::cerr, Tour::Size{options.width, options.height});
        }
        return Tour::Run(options.tour, std::cout, std::cerr);
    }
    if (!options.dataDirectory.empty()) {
        Platform::Application::SetDataDirectory(options.dataDirectory);
    }
    // ReadOptions has refused the two together, so exactly one name is filled here. The data
    // directory is already set, and no engine or window is needed.
    if (!options.exportFile.empty() || !options.importFile.empty()) {
        bool import = !options.importFile.empty();
        return ReadersTransfer::RunCommand(import, import ? options.importFile : options.exportFile, std::cout, std::cerr);
    }
    // Opened before the engine and window are made, so that a wrong path fails early; the runner
    // reads from this same stream later.
    std::ifstream script;
    if (!options.script.empty()) {
        script.open(options.script);
        if (!script) {
            std::fprintf(stderr, "Cannot read the script %s\n", options.script.c_str());
            return 1;
        }
    }
    bool scripted = !options.script.empty() || !options.screenshot.empty();

    // Scripts and screenshots run on a game clock of exactly one 60th of a
    // second per frame, so that they come out the same every time.
    Platform::FakeClock scriptClock;
    // The fake clock moves only when the step below advances it. It is declared before the engine
    // and so outlives it.
    Platform::Engine engine(scripted ? &scriptClock : nullptr);
    Platform::Resources::InstallTemplateResolver();

    std::unique_ptr<Platform::SdlWindow> window;
    std::string why;
    bool display = HasDisplay();
    if (display || scripted) {
        Platform::WindowOptions windowOptions;
        windowOptions.width = options.width;
        windowOptions.height = options.height;
        windowOptions.offscreen = !display;
        windowOptions.title = Platform::Application::ProductName();
        windowOptions.applicationId = Platform::Application::Identifier();
        windowOptions.iconFile = Platform::Resources::FindPicture("Pictures/AppIcon").value_or("").string();
        window = Platform::SdlWindow::Open(windowOptions, why);
        if (!window && scripted && display) {
            // A display that cannot be used still leaves offscreen drawing.
            windowOptions.offscreen = true;
            window = Platform::SdlWindow::Open(windowOptions, why);
        }
        if (window && window->IsOffscreen() && !scripted) {
            // SDL fell back to drawing nowhere: for a player that is no window.
            window.reset();
            why = "the display cannot be used";
        }
    }
    // Sound through the mixer when a device opens (SDL's dummy driver counts);
    // otherwise the game stays silent but behaves the same. The backend goes
    // before the window closes SDL.
    struct AudioScope {
        explicit AudioScope(bool speak)
        {
            if (auto mixer = Platform::MixerAudioBackend::Open()) {
                Platform::AudioBackend::Set(std::move(mixer));
            }
            if (speak) {
                Platform::SpeechBackend::Set(OpenSpeech());
            }
        }
        // Releases in the reverse order of setting up: the reader first, then the voice, then the
        // mixer's backend.
        ~AudioScope()
        {
            Platform::SpeechReader::Reset();
            Platform::SpeechBackend::Set(nullptr);
            Platform::AudioBackend::Set(nullptr);
        }
    } audio(!scripted || SpeechWanted());

    // The window's own size counts, as it may differ from the one requested. Without a window the
    // requested size still gives the headless scene a screen to lay out in.
    int width = window ? window->Width() : options.width;
    int height = window ? window->Height() : options.height;
    Platform::Screen screen(engine, width, height);
    if (window) {
        screen.SetBackend(&window->Drawing());
    }

    std::string sceneId = options.scene.empty() ? "MainScene" : "Scenes/" + options.scene;
    try {
        auto scene = Platform::Resources::LoadTemplate(sceneId);
        if (!scene) {
            Platform::Log::Error("There is no scene " + sceneId + " in the resources");
            return 1;
        }
        Platform::Instantiate(*scene, nullptr, false);
    } catch (const Platform::LoadError& error) {
        Platform::Log::Error(error.what());
        return 1;
    }

    const std::string product = Platform::Application::ProductName() + " " + Platform::Application::Version();
    if (scripted) {
        if (!window) {
            std::fprintf(stderr, "%s: cannot draw (%s)\n", product.c_str(), why.c_str());
            return 1;
        }
        auto step = [&] {
            scriptClock.Advance(1.0 / 60.0);
            engine.Step();
            if (!window->IsOffscreen()) {
                window->Pump(screen, 1.0 / 60.0);
            }
        };
        // Scripts start on the settled scene: nothing asks for another frame.
        auto settle = [&] {
            // The first frame always runs, even if nothing asks for one. The limit of 600 frames,
            // ten seconds of game time, keeps an endless animation from holding up the run.
            for (int i = 0; i < 600 && (i == 0 || engine.NeedsFrame()); ++i) {
                step();
            }
        };
        settle();
        if (const char* report = std::getenv("STORY_STARS_REPORT_SETTLED"); report && *report) {
            // For whole-process start-up timing: the wall clock, so that a
            // script outside can subtract the moment it started the program.
            timespec now{};
            clock_gettime(CLOCK_REALTIME, &now);
            std::fprintf(stderr, "settled at %lld ns\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
        }
        int status = 0;
        if (!options.script.empty()) {
            Platform::ScriptRunner runner(screen, step, std::cout);
            status = runner.Run(script, options.script, std::cerr);
        }
        // A failed script leaves no picture. After a successful one the scene settles again, so
        // the picture shows the result of its last step.
        if (status == 0 && !options.screenshot.empty()) {
            settle();
            if (!screen.SaveScreenshot(options.screenshot)) {
                std::fprintf(stderr, "Cannot write %s\n", options.screenshot.c_str());
                status = 1;
            }
        }
        engine.SendAppQuit();
        return status;
    }

    if (!window) {
        std::string reason = display ? "no window could be opened (" + why + ")" : "there is no display";
        std::printf("%s: %s, so the headless engine runs the scene.\n", product.c_str(), reason.c_str());
        std::printf("Saved data: %s. Press Ctrl+C to stop.\n", Platform::Application::DataDirectory().string().c_str());
        std::fflush(stdout);
        return RunHeadless(engine, options);
    }
    std::printf("%s: %dx%d window, renderer %s.\n", product.c_str(), width, height, window->RendererDescription().c_str());
    std::printf("Saved data: %s. F11 switches full screen; close the window or press Ctrl+C to stop.\n",
                Platform::Application::DataDirectory().string().c_str());
    std::fflush(stdout);
#ifdef __EMSCRIPTEN__
    Platform::WebPage::Run(engine, screen, *window);  // the browser runs the frame loop from here on
#endif
    return RunWindow(engine, screen, *window, options);
}
