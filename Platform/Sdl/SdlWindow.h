// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace Platform {

class Screen;
class SdlDrawing;

struct WindowOptions {
    int width = 1280;
    int height = 800;
    std::string title = "Story Stars";
    // The app's reverse-DNS id, as its desktop entry is named: the window's
    // class on X11 and its app id on Wayland, so that the desktop groups the
    // window with its launcher. A class set in the environment stays.
    std::string applicationId;
    // The window's icon, an SVG or PNG file; none when empty or unreadable.
    std::string iconFile;
    // Draw without a display (SDL's offscreen video driver), as tests and
    // headless screenshots do.
    bool offscreen = false;
};

// The game's window: SDL video, a renderer chosen on purpose, and the
// translation of SDL's input into the screen's pointer and key input.
//
// Renderer choice: an accelerated renderer when there is a graphics
// processor (on Linux, a device under /dev/dri or NVIDIA's) and its OpenGL
// driver really uses it; otherwise (no GPU, OpenGL rendering in software
// such as llvmpipe, or no display at all) SDL's plain software renderer
// drawing into the window's own framebuffer with framebuffer acceleration
// off, which costs far less memory and time than software OpenGL.
// STORY_STARS_RENDERER set to "software" or "accelerated" overrides this.
class SdlWindow {
public:
    // Null, with the reason in `error`, when no window can be made.
    static std::unique_ptr<SdlWindow> Open(const WindowOptions& options, std::string& error);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // The drawable size in pixels.
    int Width() const;
    int Height() const;
    // Which renderer was chosen, and why.
    const std::string& RendererDescription() const;
    bool IsOffscreen() const;
    SdlDrawing& Drawing();

    // Waits up to `seconds` (negative: until something happens) for input,
    // hands everything that came to `screen`; false once the player closed
    // the window (or pressed Ctrl+C).
    bool Pump(Screen& screen, double seconds);
    void ToggleFullscreen();
    // False when the window could not change.
    bool SetFullScreen(bool on);
    // Calls `wake` whenever an event is queued, even while nobody pumps
    // (the browser's paused frame loop resumes on it). Null removes it.
    void OnEvent(std::function<void()> wake);

private:
    struct Impl;
    explicit SdlWindow(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl;
};

}  // namespace Platform
