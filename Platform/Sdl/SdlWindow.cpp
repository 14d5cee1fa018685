// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/Sdl/SdlWindow.h"

#include "Platform/Core/Application.h"
#include "Platform/Sdl/PictureCache.h"
#include "Platform/Sdl/SdlDrawing.h"
#include "Platform/Ui/Screen.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>

namespace Platform {

namespace {
// The name of the OpenGL renderer behind an SDL renderer, or "" when it is not OpenGL.
std::string OpenGlRendererName(SDL_Renderer* renderer)
{
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0 || std::strncmp(info.name, "opengl", 6) != 0) {
        return "";
    }
    using GetString = const unsigned char* (*)(unsigned int);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned int kGlRenderer = 0x1F01;
    const unsigned char* name = getString ? getString(kGlRenderer) : nullptr;
    // A nameless driver still gets text, because Open reads an empty name as "not OpenGL". This
    // text contains none of the software names, so such a driver is kept as accelerated.
    return name ? reinterpret_cast<const char*>(name) : "an unknown OpenGL driver";
}

bool RendersInSoftware(const std::string& glRenderer)
{
    for (const char* software : {"llvmpipe", "softpipe", "Software Rasterizer", "SWR", "lavapipe"}) {
        if (glRenderer.find(software) != std::string::npos) {
            return true;
        }
    }
    return false;
}

// Whether the machine shows any sign of a graphics processor. Loading an
// OpenGL driver just to learn that it renders in software costs tens of
// megabytes and milliseconds, so on Linux a GPU device must be there first.
bool MayHaveGpu()
{
#ifdef __linux__
    std::error_code error;
    for (auto& entry : std::filesystem::directory_iterator("/dev/dri", error)) {
        std::string name = entry.path().filename().string();
        if (name.rfind("renderD", 0) == 0 || name.rfind("card", 0) == 0) {
            return true;
        }
    }
    return std::filesystem::exists("/dev/nvidiactl", error);
#else
    return true;
#endif
}

// The icon rasterised at the size desktops show in their switchers.
void SetIcon(SDL_Window* window, const std::string& file)
{
    if (file.empty()) {
        return;
    }
    const int kIconSize = 256;
    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> icon(nullptr, &SDL_FreeSurface);
    // The length test keeps size() - 4 from wrapping below zero on short names. For "star.svg", 8
    // bytes long, the last 4 are compared; "star.SVG" goes to the general loader.
    if (file.size() > 4 && file.compare(file.size() - 4, 4, ".svg") == 0) {
        if (SDL_RWops* source = SDL_RWFromFile(file.c_str(), "rb")) {
            icon.reset(IMG_LoadSizedSVG_RW(source, kIconSize, kIconSize));
            SDL_RWclose(source);
        }
    } else {
        icon.reset(IMG_Load(file.c_str()));
    }
    if (icon) {
        SDL_SetWindowIcon(window, icon.get());
    }
}

std::string Choice()
{
    const char* set = std::getenv("STORY_STARS_RENDERER");
    return set ? set : "";
}
}  // namespace

// Owns the SDL objects and pairs them with the library start-up done in Open. Open fills it step
// by step and may drop it half-filled, so the destructor tests window and renderer before freeing
// them.
struct SdlWindow::Impl {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<SdlDrawing> drawing;
    std::string description;
    bool offscreen = false;
    bool fullscreen = false;
    std::map<SDL_FingerID, int> fingers;
    // Non-empty exactly while WakeOnEvent is registered with SDL; OnEvent and the destructor rely
    // on this to know whether there is a watch to remove.
    std::function<void()> wake;

    static int WakeOnEvent(void* self, SDL_Event*)
    {
        // SDL calls this as an event is added, possibly on the thread that adds it, so wake may
        // run outside the thread that calls Pump. SDL ignores a watch's result.
        static_cast<Impl*>(self)->wake();
        return 0;
    }

    ~Impl()
    {
        // The watch goes first, because it holds a pointer to this object and events may still
        // arrive while the rest is taken down.
        if (wake) {
            SDL_DelEventWatch(WakeOnEvent, this);
        }
        // Reset by hand: members are destroyed after this body has run, when the renderer the
        // drawing was built on would already be gone.
        drawing.reset();
        if (renderer) {
            SDL_DestroyRenderer(renderer);
        }
        if (window) {
            SDL_DestroyWindow(window);
        }
        TTF_Quit();
        IMG_Quit();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    // Seconds since SDL stamped an event (its clock counts milliseconds).
    static double Age(Uint32 timestamp)
    {
        Uint32 now = SDL_GetTicks();
        // The subtraction is unsigned, so a stamp later than now would wrap to a huge age; it
        // counts as 0 instead. A stamp of 5000 read at 5250 gives 0.25.
        return now > timestamp ? static_cast<double>(now - timestamp) / 1000.0 : 0.0;
    }

    // Mouse positions come in window units, which differ from pixels on a dense display: in a
    // window 1280 wide with 2560 pixels of output, x = 100 becomes 200. The divisor is held to at
    // least 1 against a size of zero.
    Vec2 ToPixels(int x, int y) const
    {
        int windowWidth = 1;
        int windowHeight = 1;
        int pixelWidth = 1;
        int pixelHeight = 1;
        SDL_GetWindowSize(window, &windowWidth, &windowHeight);
        SDL_GetRendererOutputSize(renderer, &pixelWidth, &pixelHeight);
        return {static_cast<float>(x) * static_cast<float>(pixelWidth) / static_cast<float>(std::max(1, windowWidth)),
                static_cast<float>(y) * static_cast<float>(pixelHeight) / static_cast<float>(std::max(1, windowHeight))};
    }

    // Finds the finger's pointer number, or gives it one if `allocate` is set; -2 means an unknown
    // finger. The mouse uses -1, so the two cannot be confused.
    int FingerIndex(SDL_FingerID id, bool allocate)
    {
        if (auto found = fingers.find(id); found != fingers.end()) {
            return found->second;
        }
        if (!allocate) {
            return -2;
        }
        std::set<int> used;
        for (auto& [finger, index] : fingers) {
            used.insert(index);
        }
        // Takes the lowest free number, so numbers stay small: with fingers 0, 1 and 2 down,
        // lifting 1 lets the next press become 1 again.
        int index = 0;
        while (used.count(index)) {
            ++index;
        }
        fingers[id] = index;
        return index;
    }

    bool Handle(const SDL_Event& event, Screen& screen);
};

std::unique_ptr<SdlWindow> SdlWindow::Open(const WindowOptions& options, std::string& error)
{
    if (options.offscreen) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    }
    // Fingers arrive as touches; SDL's imitation mouse would press twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    if (!options.applicationId.empty()) {
        // SDL's X11 and Wayland drivers read the class from the environment.
        SDL_setenv("SDL_VIDEO_X11_WMCLASS", options.applicationId.c_str(), 0);
        SDL_setenv("SDL_VIDEO_WAYLAND_WMCLASS", options.applicationId.c_str(), 0);
    }
    SDL_SetHint(SDL_HINT_APP_NAME, options.title.c_str());
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    // Made only now, since its destructor shuts the video subsystem down; from here on an early
    // return cleans up through it.
    auto impl = std::make_unique<Impl>();
    if (TTF_Init() != 0) {
        error = TTF_GetError();
        return nullptr;
    }
    IMG_Init(IMG_INIT_PNG);
    const char* driver = SDL_GetCurrentVideoDriver();
    std::string driverName = driver ? driver : "";
    // Asks which driver really started, since one named in the environment takes precedence over
    // the hint; the dummy driver counts as offscreen too.
    impl->offscreen = driverName == "offscreen" || driverName == "dummy";

    Uint32 flags = SDL_WINDOW_RESIZABLE | (impl->offscreen ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
#ifdef __EMSCRIPTEN__
    // In a page the canvas takes the size the page's style gives it (SDL
    // follows its resizes), drawn at the device's full pixel density.
    flags |= SDL_WINDOW_ALLOW_HIGHDPI;
#endif
    auto makeWindow = [&] {
        return SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width, options.height,
                                flags);
    };
    impl->window = makeWindow();
    if (!impl->window) {
        error = SDL_GetError();
        return nullptr;
    }
    std::string choice = Choice();
    std::string why;
    // The cases run in order of precedence: without a display not even "accelerated" is heeded,
    // and that word skips the search for a GPU. Each refusal leaves `renderer` null and a reason
    // in `why` for the fallback below.
    if (impl->offscreen) {
        why = "no display";
    } else if (choice == "software") {
        why = "STORY_STARS_RENDERER=software";
    } else if (choice != "accelerated" && !MayHaveGpu()) {
        why = "no graphics processor found";
    } else {
        impl->renderer = SDL_CreateRenderer(impl->window, -1, SDL_RENDERER_ACCELERATED);
        if (impl->renderer) {
            std::string gl = OpenGlRendererName(impl->renderer);
            SDL_RendererInfo info;
            SDL_GetRendererInfo(impl->renderer, &info);
            if (!gl.empty() && RendersInSoftware(gl) && choice != "accelerated") {
                // Software OpenGL: a new window without it, drawn by the plain software renderer.
                SDL_DestroyRenderer(impl->renderer);
                // Null sends control to the software fallback below, and keeps the destructor from
                // destroying the renderer twice.
                impl->renderer = nullptr;
                SDL_DestroyWindow(impl->window);
                // Should this fail, the fallback finds no window, makes no renderer, and Open
                // returns null with SDL's error.
                impl->window = makeWindow();
                why = "OpenGL renders in software here (" + gl + ")";
            } else {
                impl->description = std::string("accelerated (") + info.name + (gl.empty() ? "" : ", " + gl) + ")";
            }
        } else {
            why = std::string("no accelerated renderer: ") + SDL_GetError();
        }
    }
    if (!impl->renderer) {
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        if (impl->window) {
            impl->renderer = SDL_CreateRenderer(impl->window, -1, SDL_RENDERER_SOFTWARE);
        }
        if (!impl->renderer) {
            error = SDL_GetError();
            return nullptr;
        }
        impl->description = "software, into the window's framebuffer (" + why + ")";
    }
    if (!impl->offscreen) {
        SetIcon(impl->window, options.iconFile);  // nobody sees an offscreen window's icon
    }
    impl->drawing = std::make_unique<SdlDrawing>(impl->renderer, PictureCache::DefaultFolder());
    // Text input starts when a field is being edited.
    SDL_StopTextInput();
    return std::unique_ptr<SdlWindow>(new SdlWindow(std::move(impl)));
}

SdlWindow::SdlWindow(std::unique_ptr<Impl> impl) : impl(std::move(impl))
{
    // The parents' full-screen switch and the full-screen key reach the window through the application.
    Application::SetFullScreenSwitch([this](bool on) { return SetFullScreen(on); });
}

// The switch holds a pointer to this window, so it is emptied before impl is destroyed.
SdlWindow::~SdlWindow() { Application::SetFullScreenSwitch({}); }

int SdlWindow::Width() const
{
    int width = 0;
    SDL_GetRendererOutputSize(impl->renderer, &width, nullptr);
    return width;
}

int SdlWindow::Height() const
{
    int height = 0;
    SDL_GetRendererOutputSize(impl->renderer, nullptr, &height);
    return height;
}

const std::string& SdlWindow::RendererDescription() const { return impl->description; }

bool SdlWindow::IsOffscreen() const { return impl->offscreen; }

SdlDrawing& SdlWindow::Drawing() { return *impl->drawing; }

void SdlWindow::ToggleFullscreen() { SetFullScreen(!impl->fullscreen); }

bool SdlWindow::SetFullScreen(bool on)
{
    if (SDL_SetWindowFullscreen(impl->window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        return false;
    }
    impl->fullscreen = on;
    return true;
}

void SdlWindow::OnEvent(std::function<void()> wake)
{
    // The old watch is removed before its function is replaced, so SDL neither calls a
    // half-changed wake nor holds the same watch twice.
    if (impl->wake) {
        SDL_DelEventWatch(Impl::WakeOnEvent, impl.get());
    }
    impl->wake = std::move(wake);
    if (impl->wake) {
        SDL_AddEventWatch(Impl::WakeOnEvent, impl.get());
    }
}

// Translates one event into calls on the screen; false for SDL_QUIT alone. Events without a case
// are dropped.
bool SdlWindow::Impl::Handle(const SDL_Event& event, Screen& screen)
{
    switch (event.type) {
    case SDL_QUIT:
        return false;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            int width = 0;
            int height = 0;
            SDL_GetRendererOutputSize(renderer, &width, &height);
            screen.SetSize(width, height);
        } else if (event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_RESTORED) {
            screen.Invalidate();
        }
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT) {
            Vec2 at = ToPixels(event.button.x, event.button.y);
            if (event.type == SDL_MOUSEBUTTONDOWN) {
                screen.PointerDown(-1, at, Age(event.button.timestamp));
            } else {
                screen.PointerUp(-1, at, Age(event.button.timestamp));
            }
        }
        break;
    case SDL_MOUSEMOTION:
        // Movement counts only with the left button held, so the screen sees drags but no
        // hovering.
        if (event.motion.which != SDL_TOUCH_MOUSEID && (event.motion.state & SDL_BUTTON_LMASK)) {
            screen.PointerMove(-1, ToPixels(event.motion.x, event.motion.y), Age(event.motion.timestamp));
        }
        break;
    case SDL_MOUSEWHEEL: {
        int x = 0;
        int y = 0;
        SDL_GetMouseState(&x, &y);
        // On a flipped ("natural") wheel SDL reports the opposite sign; multiplying undoes it, so
        // 1.5 becomes -1.5.
        float direction = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
        screen.Wheel(ToPixels(x, y), {event.wheel.preciseX * direction, event.wheel.preciseY * direction});
        break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        // Only a press may allocate; a move or lift of a finger whose press was not seen gets -2
        // and is dropped.
        int index = FingerIndex(event.tfinger.fingerId, event.type == SDL_FINGERDOWN);
        if (index < 0) {
            break;
        }
        int pixelWidth = 0;
        int pixelHeight = 0;
        SDL_GetRendererOutputSize(renderer, &pixelWidth, &pixelHeight);
        Vec2 at{event.tfinger.x * static_cast<float>(pixelWidth), event.tfinger.y * static_cast<float>(pixelHeight)};
        double age = Age(event.tfinger.timestamp);
        if (event.type == SDL_FINGERDOWN) {
            screen.PointerDown(index, at, age);
        } else if (event.type == SDL_FINGERMOTION) {
            screen.PointerMove(index, at, age);
        } else {
            screen.PointerUp(index, at, age);
            fingers.erase(event.tfinger.fingerId);
        }
        break;
    }
    case SDL_KEYDOWN: {
        SDL_Keycode key = event.key.keysym.sym;
        // Must come before the table, which would report a plain Tab whatever Shift does.
        if (key == SDLK_TAB && (event.key.keysym.mod & KMOD_SHIFT)) {
            screen.KeyPressed(Key::BackTab);
            break;
        }
        // Return and keypad Enter share one meaning, as do Escape and the system's back key. Keys
        // not listed are ignored here; typed characters come through SDL_TEXTINPUT instead.
        static const std::pair<SDL_Keycode, Key> keys[] = {
            {SDLK_RETURN, Key::Enter},  {SDLK_KP_ENTER, Key::Enter}, {SDLK_BACKSPACE, Key::Backspace},
            {SDLK_DELETE, Key::Delete}, {SDLK_LEFT, Key::Left},      {SDLK_RIGHT, Key::Right},
            {SDLK_UP, Key::Up},         {SDLK_DOWN, Key::Down},      {SDLK_HOME, Key::Home},
            {SDLK_END, Key::End},       {SDLK_ESCAPE, Key::Escape},  {SDLK_TAB, Key::Tab},
            {SDLK_SPACE, Key::Space},   {SDLK_F11, Key::FullScreen}, {SDLK_AC_BACK, Key::Escape},
        };
        for (auto& [sdlKey, ourKey] : keys) {
            if (key == sdlKey) {
                screen.KeyPressed(ourKey);
            }
        }
        break;
    }
    case SDL_TEXTINPUT:
        screen.TextTyped(event.text.text);
        break;
    default:
        break;
    }
    return true;
}

bool SdlWindow::Pump(Screen& screen, double seconds)
{
    SDL_Event event;
    bool running = true;
    int got = 0;
    if (seconds < 0.0) {
        got = SDL_WaitEvent(&event);
    } else if (seconds > 0.0) {
        // Rounded up, so that a short wait does not become a zero one: 0.0004 seconds waits 1
        // millisecond, 0.0105 waits 11.
        got = SDL_WaitEventTimeout(&event, static_cast<int>(std::ceil(seconds * 1000.0)));
    } else {
        got = SDL_PollEvent(&event);
    }
    while (got) {
        // Handle stands first so that events after a quit are still delivered, and `&& running`
        // keeps a later event from turning false back into true. The loop drains the queue before
        // returning; after a timeout it does not run.
        running = impl->Handle(event, screen) && running;
        got = SDL_PollEvent(&event);
    }
    return running;
}

}  // namespace Platform
