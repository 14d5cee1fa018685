// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/Core/Handle.h"
#include "Platform/Ui/DrawList.h"
#include "Platform/Ui/FocusNavigator.h"
#include "Platform/Ui/Geometry.h"
#include "Platform/Ui/KeyboardTarget.h"
#include "Platform/Ui/LayoutPass.h"
#include "Platform/Ui/ApproximateTextMetrics.h"
#include "Platform/Ui/UiBackend.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Platform {

class Behaviour;
class Canvas;
class Engine;
class Graphic;
class SceneObject;
struct PointerEvent;

// The interface of one engine on one screen: it lays out the canvases in
// every frame's layout step, draws them in the render step (only when the
// picture differs from the last one drawn), and routes input, queued by the
// window layer or a test driver, to the widgets in the input step.
//
// Input routing: a press goes to the nearest PointerHandler at or above the
// topmost touchable graphic under the pointer (layers from the top, children
// over parents, later siblings over earlier ones; untouchable group
// opacities and clipping respected). Moved past the drag threshold,
// the press turns into a drag of the nearest DragHandler at or above the
// same graphic and will not click. A release on the pressed handler clicks.
// The mouse is pointer -1, fingers are 0 and up. A press outside the text
// field being edited ends its editing.
//
// Keys: a text field being edited takes them first (Tab and Shift+Tab end
// its editing and move on; after its Enter the default button is pressed,
// and after its Escape the cancel button when the field is a dialog's
// answer, focused as it shows);
// the others work the focus ring (FocusNavigator). The full-screen key
// switches full screen. Keys for a widget that a touch could not reach now
// (under a dialog or an input guard) are ignored, as such taps are.
//
// Cost: each frame's layout places only what was marked as changed since
// the last one (a full pass after a change of shape or text metrics, and
// while a canvas sits inside another). Beneath an opaque panel over the
// whole screen (LayoutPass's Cover) nothing is laid out, drawn or touched,
// and an object there has no window rectangle.
//
// Coordinates: the window layer and drivers speak window pixels (y down);
// layout works in screen pixels with y up.
//
// A screen hooks into its engine's frames; it must be destroyed before
// the engine (make it after the engine).
class Screen {
public:
    Screen(Engine& engine, int width, int height);
    ~Screen();
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

    // The screen made last and still alive, or null.
    static Screen* Current();

    Engine& GetEngine() const { return engine; }
    int Width() const { return width; }
    int Height() const { return height; }
    // A change of the screen's shape (also the application's screen size).
    void SetSize(int newWidth, int newHeight);
    // Null: approximate text metrics and no drawing (headless).
    void SetBackend(UiBackend* value);
    UiBackend* Backend() const { return backend; }
    TextMetrics& Metrics();

    // Input, delivered in the next frame's input step.
    // `age`: how long ago the pointer did it, where the window layer knows
    // (several moves may wait for one frame; a flick's speed needs their times).
    void PointerDown(int pointerId, Vec2 position, double age = 0.0);
    void PointerMove(int pointerId, Vec2 position, double age = 0.0);
    void PointerUp(int pointerId, Vec2 position, double age = 0.0);
    void Wheel(Vec2 position, Vec2 steps);
    void TextTyped(const std::string& utf8);
    void KeyPressed(Key key);
    float DragThreshold() const { return dragThreshold; }
    void SetDragThreshold(float pixels) { dragThreshold = pixels; }

    // The focus ring that the keys move.
    FocusNavigator& Navigator() { return navigator; }
    const FocusNavigator& Navigator() const { return navigator; }

    // Keyboard focus: a component that is a KeyboardTarget, or null.
    Behaviour* Focus() const;
    // The previous target's editing ends (announced) before the new one starts.
    void SetFocus(Behaviour* target);
    void ClearFocus(bool quietly);

    // Lays out every canvas now (each frame's layout step does this too) and
    // sends the rectangle-size-changed and layout rebuild moments.
    void UpdateLayout();
    // Checking the layout: after every incremental pass, a full pass places
    // everything again and each rectangle that it puts elsewhere is noted
    // (an object whose change was not marked). For tests; slow.
    void SetLayoutCheck(bool on) { layoutCheck = on; }
    const std::vector<std::string>& LayoutCheckFaults() const { return layoutFaults; }
    // The object gets its layout rebuild moments at the next layout.
    void MarkForRebuild(SceneObject& object);
    // Canvases in drawing order, from the bottom.
    std::vector<Canvas*> Layers() const;

    // Drawing: the next render step draws even if nothing changed (window exposed).
    void Invalidate();
    const DrawList& LastDrawList() const { return lastDrawn; }
    // How many frames were drawn; frames whose picture did not change are not.
    long long DrawCount() const { return drawCount; }
    // Objects visited so far by the layout passes and the draw walks (for
    // measurements: what a frame costs grows with these).
    long long ObjectsLaidOut() const { return objectsLaidOut; }
    long long ObjectsDrawn() const { return objectsDrawn; }
    bool SaveScreenshot(const std::string& file);

    // The topmost touchable graphic at a window position, or null.
    Graphic* HitTest(Vec2 position) const;
    // What a press at a window position goes to (a button, a field), or null.
    Behaviour* PressTargetAt(Vec2 position) const;
    // An object's rectangle in window pixels, from the last layout; nothing when
    // it is not on the screen (not laid out, or inside a subtree left out of sight).
    std::optional<Rect> WindowRectOf(const SceneObject& object) const;
    // Window pixels per layout unit at an object (its canvas's scale), 1 outside canvases.
    float UnitScaleOf(const SceneObject& object) const;
    Vec2 ToScreen(Vec2 windowPosition) const { return {windowPosition.x, static_cast<float>(height) - windowPosition.y}; }

private:
    struct Input {
        enum class Kind { Down, Move, Up, Wheel, Text, Key };
        Kind kind;
        int pointerId = -1;
        Vec2 position;
        Vec2 steps;
        std::string text;
        Key key = Key::Enter;
        double time = 0.0;  // of a pointer's input, on the engine's clock
    };
    struct Pointer {
        Ref<Behaviour> press;
        Ref<Behaviour> drag;
        Vec2 pressPosition;
        Vec2 last;
        bool dragging = false;
    };

    void Queue(Input input);
    void HandleKey(Key key);
    void ProcessInput();
    void Handle(const Input& input);
    PointerEvent MakeEvent(int pointerId, Vec2 position, double time = 0.0) const;
    void Render();
    void SortLayers(std::vector<Ref<Canvas>> canvases);
    bool NestedCanvases() const;
    void CheckLayout(const std::vector<Ref<SceneObject>>& moved);
    // Depth 0 when the layer holds the cover.
    std::optional<std::size_t> OnCoverPath(const SceneObject& layer) const;

    Engine& engine;
    int width;
    int height;
    UiBackend* backend = nullptr;
    ApproximateTextMetrics approximate;
    std::vector<int> hooks;
    std::vector<Input> queue;
    std::map<int, Pointer> pointers;
    float dragThreshold = 10.0f;
    Ref<Behaviour> focus;
    Rect textInputArea;  // where the window was last told the focused field is
    FocusNavigator navigator{*this};
    std::vector<Ref<SceneObject>> pendingRebuild;
    std::vector<Ref<Canvas>> layers;
    // The opaque object over the whole screen found by the last layout, if any.
    Cover cover;
    bool inLayout = false;
    // The next pass places everything (a new screen, shape or text metrics).
    bool layoutEverything = true;
    bool layoutCheck = false;
    std::vector<std::string> layoutFaults;
    bool invalidated = true;
    DrawList lastDrawn;
    long long drawCount = 0;
    long long objectsLaidOut = 0;
    long long objectsDrawn = 0;
    Screen* previousCurrent = nullptr;
};

}  // namespace Platform
