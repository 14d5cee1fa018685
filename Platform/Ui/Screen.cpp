// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/Ui/Screen.h"

#include "Platform/Core/Application.h"
#include "Platform/Core/Engine.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/SceneObject.h"
#include "Platform/Core/TypeRegistry.h"
#include "Platform/Ui/Canvas.h"
#include "Platform/Ui/ClipRect.h"
#include "Platform/Ui/DragHandler.h"
#include "Platform/Ui/DrawContext.h"
#include "Platform/Ui/FocusWhenShown.h"
#include "Platform/Ui/Graphic.h"
#include "Platform/Ui/GroupOpacity.h"
#include "Platform/Ui/LayoutPass.h"
#include "Platform/Ui/LayoutRect.h"
#include "Platform/Ui/OverlayDrawer.h"
#include "Platform/Ui/PointerHandler.h"
#include "Platform/Ui/ScrollView.h"
#include "Platform/Ui/Selectable.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace Platform {

namespace {
// Runs the interface of one window in three frame hooks: queued input is handled before the
// update, layout is repeated until it settles, and the layers are walked into a draw list. The
// steps share the sorted layers and the cover, a path of objects that hides what lies beneath it;
// drawing and hit testing must apply both in the same way, or a press would reach something other
// than what is seen. Pointers and the focus refer to widgets across frames, so these references
// are resolved again at each use. Errors from widget handlers are logged and the frame goes on.
Screen* currentScreen = nullptr;


// Runs a widget's code; an error ends that call only, and is logged.
template <class F>
void Guarded(const SceneObject& object, const char* what, F&& call)
{
    // Stops only exceptions derived from std::exception; anything else thrown passes on to the
    // caller.
    try {
        call();
    } catch (const std::exception& error) {
        Log::Error(fmt::format("{} ({} on {})", error.what(), what, object.Path()));
    }
}

// The nearest live component of kind T at or above `object`.
template <class T>
Behaviour* FindUp(SceneObject* object)
{
    for (SceneObject* at = object; at; at = at->Parent()) {
        Behaviour* found = nullptr;
        at->ForEachComponent<T>([&](T&, Behaviour& component) {
            // With several on one object the first live one wins. A disabled one does not end the
            // search, which goes on to the parent.
            if (!found && component.IsActiveAndEnabled()) {
                found = &component;
            }
        });
        if (found) {
            return found;
        }
    }
    return nullptr;
}

// The frame of an object during a walk: its own rectangle's, or its parent's
// when it has none. False when it has not been laid out yet.
bool FrameOf(const SceneObject& object, const LayoutFrame& parent, LayoutFrame& frame)
{
    if (auto* rect = object.EnabledComponent<LayoutRect>()) {
        if (!rect->HasLayout()) {
            return false;
        }
        frame = rect->Frame();
    } else {
        frame = parent;
    }
    return true;
}

// On the cover's path and above the cover, the child that is the next step
// down (the children before it are hidden); else null.
const SceneObject* CoverStep(const Cover& cover, const SceneObject& object, std::optional<std::size_t> onPath)
{
    // The last entry of the path is the cover itself and has no next step: with a path of three,
    // depths 0 and 1 can give a child, and depth 2 gives null.
    if (!onPath || *onPath + 1 >= cover.path.size()) {
        return nullptr;
    }
    const SceneObject* next = cover.path[*onPath + 1].Get();
    // The path was recorded by a layout pass. The parent check drops a step that has been moved
    // elsewhere since.
    return next && next->Parent() == &object ? next : nullptr;
}

// The rectangle (screen pixels) children are cut to, if the object clips.
std::optional<Rect> ChildClip(const SceneObject& object, const LayoutFrame& frame)
{
    std::optional<Rect> clip;
    if (auto* scroll = object.EnabledComponent<ScrollView>()) {
        // A viewport without a layout yet has no usable rectangle, so it does not cut anything.
        if (LayoutRect* view = scroll->Viewport(); view && view->HasLayout()) {
            clip = view->ScreenRect();
        }
    }
    if (object.EnabledComponent<ClipRect>()) {
        Rect own = frame.ScreenRect();
        clip = clip ? clip->Intersect(own) : own;
    }
    return clip;
}

// Draws one layer depth first: an object's graphics, then its children in sibling order, then its
// overlays, so that what comes later lies on top. The opacity is passed by value, so a group's
// change ends with its subtree. The clip is in window pixels here, while frames are in screen
// pixels and go through ToWindow.
struct DrawWalk {
    DrawContext& context;
    const Cover& cover;
    long long visited = 0;

    // `clipped`: under a scroll view or clip rectangle, where what lies
    // outside `clip` cannot show. `onPath`: the depth on the cover's path,
    // for the objects at and above the cover.
    void Visit(SceneObject& object, const LayoutFrame& parentFrame, float alpha, const Rect& clip, bool layerRoot, bool clipped = false,
               std::optional<std::size_t> onPath = std::nullopt)
    {
        // A canvas met on the way down is a layer of its own and gets its own walk; visiting it
        // here as well would draw it twice.
        if (!object.ActiveInHierarchy() || (!layerRoot && object.EnabledComponent<Canvas>())) {
            return;
        }
        ++visited;
        LayoutFrame frame;
        if (layerRoot) {
            // Walks start from Layers, which returns only enabled canvases with a layout, so a
            // layer root has a canvas to ask.
            frame = object.EnabledComponent<Canvas>()->Frame();
        } else if (!FrameOf(object, parentFrame, frame)) {
            return;
        }
        if (clipped && LayoutPass::OutOfSight(context.ToWindow(frame.ScreenRect()), clip)) {
            return;
        }
        object.ForEachComponent<GroupOpacity>([&](GroupOpacity& group, Behaviour&) {
            if (group.Enabled()) {
                // Under an opacity of 0.5, a group of 0.4 gives 0.2, or 0.4 when it ignores its
                // parent groups.
                alpha = group.IgnoresParentGroups() ? group.Alpha() : alpha * group.Alpha();
            }
        });
        // Ends the walk for the whole subtree, so a group further down that ignores its parent
        // groups is not reached either.
        if (alpha <= 0.002f) {
            return;
        }
        // Above the cover, the object's own graphics and its children before
        // the next step down are hidden.
        const SceneObject* next = CoverStep(cover, object, onPath);
        context.Enter(frame, alpha, clip);
        if (!next) {
            object.ForEachComponent<Graphic>([&](Graphic& graphic, Behaviour&) {
                if (graphic.Enabled() && graphic.Shown()) {
                    Guarded(object, "drawing", [&] { graphic.Draw(context); });
                }
            });
        }
        Rect inner = clip;
        bool cut = false;
        if (auto own = ChildClip(object, frame)) {
            inner = inner.Intersect(context.ToWindow(*own));
            cut = true;
        }
        // An empty clip leaves out the children, but the object's overlays below are still drawn
        // with the object's own clip.
        if (!inner.IsEmpty()) {
            for (std::size_t i = next ? next->SiblingIndex() : 0; i < object.ChildCount(); ++i) {
                SceneObject* child = object.Child(i);
                Visit(*child, frame, alpha, inner, false, clipped || cut, child == next ? std::optional(*onPath + 1) : std::nullopt);
            }
        }
        object.ForEachComponent<OverlayDrawer>([&](OverlayDrawer& overlay, Behaviour& component) {
            if (component.Enabled()) {
                // The children have entered their own frames by now, so this object's frame,
                // opacity and clip are set again before its overlay draws.
                context.Enter(frame, alpha, clip);
                Guarded(object, "drawing", [&] { overlay.DrawOverChildren(context); });
            }
        });
    }
};

// Finds the topmost touchable graphic under a point by going through a layer in reverse drawing
// order: later siblings first, and children before the object itself. It leaves out the same
// subtrees as DrawWalk for nested canvases, clips and the cover, but works in screen pixels with y
// up. Opacity plays no part: only a group that is not touchable shuts out its subtree.
Graphic* HitVisit(const Cover& cover, SceneObject& object, const LayoutFrame& parentFrame, const Rect& clip, Vec2 point, bool layerRoot,
                  bool clipped = false, std::optional<std::size_t> onPath = std::nullopt)
{
    if (!object.ActiveInHierarchy() || (!layerRoot && object.EnabledComponent<Canvas>())) {
        return nullptr;
    }
    LayoutFrame frame;
    if (layerRoot) {
        frame = object.EnabledComponent<Canvas>()->Frame();
    } else if (!FrameOf(object, parentFrame, frame)) {
        return nullptr;
    }
    // Far out of a scroll view's sight, the subtree was not laid out this frame.
    if (clipped && LayoutPass::OutOfSight(frame.ScreenRect(), clip)) {
        return nullptr;
    }
    bool blocked = false;
    object.ForEachComponent<GroupOpacity>([&](GroupOpacity& group, Behaviour&) { blocked = blocked || (group.Enabled() && !group.Touchable()); });
    if (blocked) {
        return nullptr;
    }
    Rect inner = clip;
    bool cut = false;
    if (auto own = ChildClip(object, frame)) {
        inner = inner.Intersect(*own);
        cut = true;
    }
    // Above the cover, nothing before the next step down can be touched.
    const SceneObject* next = CoverStep(cover, object, onPath);
    // Only the clip is tested before going down, not the object's own rectangle, because children
    // may reach beyond it.
    if (inner.Contains(point)) {
        const std::size_t first = next ? next->SiblingIndex() : 0;
        // Counts down without passing below zero: with three children and first 1, it visits 2 and
        // then 1.
        for (std::size_t i = object.ChildCount(); i-- > first;) {
            SceneObject* child = object.Child(i);
            if (Graphic* hit = HitVisit(cover, *child, frame, inner, point, false, clipped || cut,
                                        child == next ? std::optional(*onPath + 1) : std::nullopt)) {
                return hit;
            }
        }
    }
    // With a next step down, this object lies above the cover and its own graphics are hidden, so
    // they cannot be touched.
    if (next || !clip.Contains(point) || !frame.ScreenRect().Contains(point)) {
        return nullptr;
    }
    // The last touchable graphic of the object is the one on top.
    Graphic* touched = nullptr;
    object.ForEachComponent<Graphic>([&](Graphic& graphic, Behaviour&) {
        if (graphic.Enabled() && graphic.Touchable()) {
            touched = &graphic;
        }
    });
    return touched;
}

// The opacity of the groups above a nested canvas.
float AlphaAbove(const SceneObject& object)
{
    // The walk of a nested canvas starts at the canvas and does not meet the groups above it. Two
    // groups of 0.5 above give it a starting opacity of 0.25; a canvas without parents starts at
    // 1.
    float alpha = 1.0f;
    for (const SceneObject* at = object.Parent(); at; at = at->Parent()) {
        at->ForEachComponent<GroupOpacity>([&](GroupOpacity& group, Behaviour&) {
            if (group.Enabled()) {
                alpha *= group.Alpha();
            }
        });
    }
    return alpha;
}

// Does for touches what AlphaAbove does for opacity: HitVisit starts at the canvas itself, so a
// blocking group above a nested canvas has to be looked for here.
bool UntouchableAbove(const SceneObject& object)
{
    for (const SceneObject* at = object.Parent(); at; at = at->Parent()) {
        bool blocked = false;
        at->ForEachComponent<GroupOpacity>([&](GroupOpacity& group, Behaviour&) { blocked = blocked || (group.Enabled() && !group.Touchable()); });
        if (blocked) {
            return true;
        }
    }
    return false;
}
}  // namespace

Screen::Screen(Engine& engine, int width, int height)
    : engine(engine), width(width), height(height), previousCurrent(currentScreen)
{
    // The screen that was current is already saved in previousCurrent, so the destructor can bring
    // it back.
    currentScreen = this;
    Application::SetScreenSize(width, height);
    // The hooks capture this, so the destructor has to remove each of them before the screen goes.
    hooks.push_back(engine.AddFrameHook(FrameHook::BeforeUpdate, [this] { ProcessInput(); }));
    hooks.push_back(engine.AddFrameHook(FrameHook::Layout, [this] { UpdateLayout(); }));
    hooks.push_back(engine.AddFrameHook(FrameHook::Render, [this] { Render(); }));
}

Screen::~Screen()
{
    for (int hook : hooks) {
        engine.RemoveFrameHook(hook);
    }
    // If another screen has become current in the meantime, it stays current.
    if (currentScreen == this) {
        currentScreen = previousCurrent;
    }
}

Screen* Screen::Current() { return currentScreen; }

void Screen::SetSize(int newWidth, int newHeight)
{
    if (newWidth == width && newHeight == height) {
        return;
    }
    width = newWidth;
    height = newHeight;
    layoutEverything = true;
    Application::SetScreenSize(width, height);
    Invalidate();
}

void Screen::SetBackend(UiBackend* value)
{
    backend = value;
    // Text measures differently.
    layoutEverything = true;
    Invalidate();
}

// Without a backend, text is measured by the approximate metrics, so layout can run with no window
// to draw to.
TextMetrics& Screen::Metrics() { return backend ? static_cast<TextMetrics&>(*backend) : approximate; }

void Screen::Queue(Input input)
{
    // Nothing is handled here: input waits for ProcessInput at the start of a frame, and the
    // requested frame makes sure that one comes.
    queue.push_back(std::move(input));
    engine.RequestFrame();
}

void Screen::PointerDown(int pointerId, Vec2 position, double age)
{
    // The time is when the press happened, not when it was queued: at 12.0 with an age of 0.05 it
    // is 11.95. A negative age counts as zero, so the time is not put in the future.
    Queue({Input::Kind::Down, pointerId, position, {}, {}, Key::Enter, engine.Now() - std::max(0.0, age)});
}

void Screen::PointerMove(int pointerId, Vec2 position, double age)
{
    // Hovering changes nothing: only a pressed pointer's moves wake the loop.
    if (pointers.count(pointerId) || std::any_of(queue.begin(), queue.end(), [pointerId](const Input& input) {
            // A press still in the queue has no entry in pointers yet. Without this test, moves
            // that arrive in the same frame as their press would be dropped.
            return input.kind == Input::Kind::Down && input.pointerId == pointerId;
        })) {
        Queue({Input::Kind::Move, pointerId, position, {}, {}, Key::Enter, engine.Now() - std::max(0.0, age)});
    }
}

void Screen::PointerUp(int pointerId, Vec2 position, double age)
{
    Queue({Input::Kind::Up, pointerId, position, {}, {}, Key::Enter, engine.Now() - std::max(0.0, age)});
}

void Screen::Wheel(Vec2 position, Vec2 steps) { Queue({Input::Kind::Wheel, -1, position, steps, {}, Key::Enter}); }

void Screen::TextTyped(const std::string& utf8) { Queue({Input::Kind::Text, -1, {}, {}, utf8, Key::Enter}); }

void Screen::KeyPressed(Key key) { Queue({Input::Kind::Key, -1, {}, {}, {}, key}); }

PointerEvent Screen::MakeEvent(int pointerId, Vec2 position, double time) const
{
    // Press position, delta and scroll keep their defaults here; Handle fills in those that its
    // kind of input has.
    PointerEvent event;
    event.pointerId = pointerId;
    event.time = time;
    event.position = position;
    event.screenPosition = ToScreen(position);
    return event;
}

void Screen::ProcessInput()
{
    std::vector<Input> batch;
    // Swapping empties the queue first, so input that a handler adds waits for the next frame and
    // does not disturb the loop.
    batch.swap(queue);
    for (auto& input : batch) {
        Handle(input);
    }
}

void Screen::Handle(const Input& input)
{
    auto call = [](Behaviour* target, const char* what, auto&& action) {
        // A target can be destroyed or disabled between two events, and is then passed over. The
        // casts inside the actions rely on the target having been found, or focused, by that same
        // interface.
        if (target && target->IsActiveAndEnabled()) {
            Guarded(target->Owner(), what, action);
        }
    };
    switch (input.kind) {
    case Input::Kind::Down: {
        Graphic* hit = HitTest(input.position);
        Pointer pointer;
        // Press and drag targets are looked up separately: a press on a button inside a scrolling
        // area can go to the button while the area stands ready to take over the drag.
        pointer.press = PressTargetAt(input.position);
        pointer.drag = hit ? FindUp<DragHandler>(&hit->Owner()) : nullptr;
        pointer.pressPosition = input.position;
        pointer.last = input.position;
        // Editing ends before the new press is delivered, unless the press lands on the focused
        // widget itself.
        if (Behaviour* editing = focus.Get(); editing && editing != pointer.press.Get()) {
            ClearFocus(false);
        }
        navigator.PointerPressed(dynamic_cast<Selectable*>(pointer.press.Get()));
        // Stored before the handler runs. Another press with the same id replaces the entry.
        pointers[input.pointerId] = pointer;
        PointerEvent event = MakeEvent(input.pointerId, input.position, input.time);
        event.pressPosition = input.position;
        Behaviour* press = pointer.press.Get();
        call(press, "press", [&] { dynamic_cast<PointerHandler*>(press)->OnPointerDown(event); });
        break;
    }
    case Input::Kind::Move: {
        auto found = pointers.find(input.pointerId);
        if (found == pointers.end()) {
            return;
        }
        Pointer& pointer = found->second;
        PointerEvent event = MakeEvent(input.pointerId, input.position, input.time);
        event.pressPosition = pointer.pressPosition;
        // The delta is the step since the last event, while the drag test below uses the whole way
        // from the press.
        event.delta = Minus(input.position, pointer.last);
        pointer.last = input.position;
        Behaviour* drag = pointer.drag.Get();
        if (!pointer.dragging && drag) {
            Vec2 moved = Minus(input.position, pointer.pressPosition);
            // Measures the straight distance from the press, so many small steps add up: a pointer
            // that is (6, 8) away has moved 10. Without a drag handler this is not tested, and the
            // press can still become a click.
            if (std::hypot(moved.x, moved.y) >= dragThreshold) {
                pointer.dragging = true;
                Behaviour* press = pointer.press.Get();
                // The press is released before the drag begins and is then forgotten, so the later
                // Up gives no click.
                call(press, "press", [&] { dynamic_cast<PointerHandler*>(press)->OnPointerUp(event); });
                pointer.press = nullptr;
                call(drag, "drag", [&] { dynamic_cast<DragHandler*>(drag)->OnBeginDrag(event); });
            }
        }
        if (pointer.dragging) {
            // The move that begins a drag also gets here, so OnBeginDrag is followed by OnDrag
            // with the same event.
            call(drag, "drag", [&] { dynamic_cast<DragHandler*>(drag)->OnDrag(event); });
        }
        break;
    }
    case Input::Kind::Up: {
        auto found = pointers.find(input.pointerId);
        if (found == pointers.end()) {
            return;
        }
        // Copied out and erased before a handler runs: from here on the pointer counts as
        // released, whatever the handler does.
        Pointer pointer = found->second;
        pointers.erase(found);
        PointerEvent event = MakeEvent(input.pointerId, input.position, input.time);
        event.pressPosition = pointer.pressPosition;
        event.delta = Minus(input.position, pointer.last);
        if (pointer.dragging) {
            Behaviour* drag = pointer.drag.Get();
            call(drag, "drag", [&] { dynamic_cast<DragHandler*>(drag)->OnEndDrag(event); });
            break;
        }
        Behaviour* press = pointer.press.Get();
        if (!press) {
            break;
        }
        call(press, "press", [&] { dynamic_cast<PointerHandler*>(press)->OnPointerUp(event); });
        // Tested after OnPointerUp, so the click follows the state that handler left. The graphic
        // may differ from the one pressed, as long as the nearest handler is the same.
        Graphic* hit = HitTest(input.position);
        if (hit && FindUp<PointerHandler>(&hit->Owner()) == press) {
            call(press, "click", [&] { dynamic_cast<PointerHandler*>(press)->OnPointerClick(event); });
        }
        break;
    }
    case Input::Kind::Wheel: {
        Graphic* hit = HitTest(input.position);
        // Wheel steps go to the nearest drag handler, whether or not a pointer is pressed.
        Behaviour* target = hit ? FindUp<DragHandler>(&hit->Owner()) : nullptr;
        PointerEvent event = MakeEvent(-1, input.position);
        event.scroll = input.steps;
        call(target, "scroll", [&] { dynamic_cast<DragHandler*>(target)->OnScroll(event); });
        break;
    }
    case Input::Kind::Text: {
        Behaviour* target = focus.Get();
        call(target, "typing", [&] { dynamic_cast<KeyboardTarget*>(target)->OnTextInput(input.text); });
        break;
    }
    case Input::Kind::Key:
        HandleKey(input.key);
        break;
    }
}

void Screen::HandleKey(Key key)
{
    if (key == Key::FullScreen) {
        Application::SetFullScreen(!Application::IsFullScreen());
        return;
    }
    Behaviour* editing = focus.Get();
    if (editing && editing->IsActiveAndEnabled()) {
        // A focused selectable that the navigator cannot reach gets no keys, and the key ends here
        // without going to the navigator.
        if (auto* field = dynamic_cast<Selectable*>(editing); field && !navigator.IsReachable(*field)) {
            return;
        }
        if (key == Key::Tab || key == Key::BackTab) {
            // Tab ends the editing and then falls through to the navigator below; the other keys
            // return inside the branch that follows.
            ClearFocus(false);
        } else {
            Guarded(editing->Owner(), "key", [&] { dynamic_cast<KeyboardTarget*>(editing)->OnKey(key); });
            // A dialog's own answer field (focused as it shows) lets Escape on to the dialog's cancel.
            bool dialogsField = editing->Owner().EnabledComponent<FocusWhenShown>() != nullptr;
            // Enter goes to the field first and then presses the default, whatever the field did
            // with it.
            if (key == Key::Enter) {
                Guarded(editing->Owner(), "key", [&] { navigator.PressDefault(); });
            } else if (key == Key::Escape && dialogsField) {
                Guarded(editing->Owner(), "key", [&] { navigator.PressCancel(); });
            }
            return;
        }
    }
    try {
        navigator.HandleKey(key);
    } catch (const std::exception& error) {
        Log::Error(fmt::format("{} (key)", error.what()));
    }
}

Behaviour* Screen::Focus() const { return focus.Get(); }

void Screen::SetFocus(Behaviour* target)
{
    if (focus.Get() == target) {
        return;
    }
    ClearFocus(false);
    // A null target, or one that takes no keyboard input, just leaves the focus empty.
    auto* keyboard = dynamic_cast<KeyboardTarget*>(target);
    if (!keyboard) {
        return;
    }
    // Set before OnFocusGained, so a handler that asks for the focus already finds the new target.
    focus = target;
    Guarded(target->Owner(), "focus", [&] { keyboard->OnFocusGained(); });
    if (backend) {
        // Kept so that UpdateLayout can tell later whether the field has moved.
        textInputArea = keyboard->FocusArea();
        backend->SetTextInput(true, textInputArea, keyboard->TakesDigitsOnly() ? UiBackend::TextKind::Digits : UiBackend::TextKind::Text);
    }
    engine.RequestFrame();
}

void Screen::ClearFocus(bool quietly)
{
    Behaviour* old = focus.Get();
    // Emptied before OnFocusLost is called: a handler that clears the focus again finds none and
    // returns at once, so there is no recursion.
    focus = nullptr;
    if (!old) {
        return;
    }
    if (backend) {
        backend->SetTextInput(false, {}, UiBackend::TextKind::Text);
    }
    engine.RequestFrame();
    if (auto* keyboard = dynamic_cast<KeyboardTarget*>(old)) {
        Guarded(old->Owner(), "end of editing", [&] { keyboard->OnFocusLost(quietly); });
    }
}

void Screen::MarkForRebuild(SceneObject& object)
{
    pendingRebuild.emplace_back(&object);
    engine.RequestFrame();
}

bool Screen::NestedCanvases() const
{
    for (Canvas* canvas : Canvas::Live()) {
        // The list of live canvases can hold those of other engines; they do not count for this
        // screen.
        if (!canvas->Owner().IsLive() || &canvas->GetEngine() != &engine) {
            continue;
        }
        for (const SceneObject* at = canvas->Owner().Parent(); at; at = at->Parent()) {
            if (at->EnabledComponent<Canvas>()) {
                return true;
            }
        }
    }
    return false;
}

void Screen::UpdateLayout()
{
    // Callbacks sent from the loop may lead back here. The inner call returns, and the running
    // loop sees their changes through the change count.
    if (inLayout) {
        return;
    }
    inLayout = true;
    // The limit keeps widgets that go on changing each other's layout from holding the frame for
    // ever.
    for (int round = 0; round < 8; ++round) {
        unsigned long long before = LayoutRect::ChangeCount();
        // A canvas inside another draws its own layer, which a cover beneath
        // it must not hide, and only the pass knows where such layers are:
        // with one, every pass is full and nothing counts as covered.
        const bool nested = NestedCanvases();
        const bool incremental = !layoutEverything && !nested;
        // The pass gets the cover found by the previous one and gives back a new one below. With
        // nested canvases both are empty, so nothing is hidden.
        LayoutPass pass(width, height, Metrics(), nested ? Cover{} : std::move(cover), incremental);
        pass.Run(engine.Roots());
        objectsLaidOut += pass.visited;
        cover = nested ? Cover{} : std::move(pass.cover);
        layoutEverything = false;
        if (incremental) {
            std::vector<Ref<Canvas>> live;
            // After an incremental pass the layers are taken from this engine's live canvases, not
            // from those the pass collected.
            for (Canvas* canvas : Canvas::Live()) {
                if (canvas->Owner().IsLive() && &canvas->GetEngine() == &engine) {
                    live.emplace_back(canvas);
                }
            }
            SortLayers(std::move(live));
        } else {
            SortLayers(std::move(pass.canvases));
        }
        if (layoutCheck && incremental) {
            CheckLayout(pass.movedInGroups);
        }
        std::vector<Ref<SceneObject>> rebuild = std::move(pass.rebuild);
        for (auto& marked : pendingRebuild) {
            // An object may be marked by the pass and by code, or several times by code; it is
            // still rebuilt once per phase in a round.
            if (std::find(rebuild.begin(), rebuild.end(), marked) == rebuild.end()) {
                rebuild.push_back(marked);
            }
        }
        pendingRebuild.clear();
        // Every object is measured before the first is arranged, so arranging can use the new
        // sizes of the others. The references are resolved again in each phase, since a callback
        // may destroy or deactivate an object.
        for (LayoutPhase phase : {LayoutPhase::Measure, LayoutPhase::Arrange}) {
            for (auto& object : rebuild) {
                if (SceneObject* live = object.Get(); live && live->ActiveInHierarchy()) {
                    engine.SendLayoutRebuild(*live, phase);
                }
            }
        }
        for (auto& object : pass.sizeChanged) {
            if (SceneObject* live = object.Get(); live && live->ActiveInHierarchy()) {
                engine.SendRectSizeChanged(*live);
            }
        }
        // Done when neither the callbacks nor a fitted size changed anything. If the count was 41
        // before and a callback sets a size, it is 42 and another round places the result.
        if (LayoutRect::ChangeCount() == before && !pass.fittedSizeChanged) {
            break;
        }
    }
    inLayout = false;
    // A field focused before its screen was laid out (or one that moved) tells the window where it is now.
    if (auto* keyboard = dynamic_cast<KeyboardTarget*>(focus.Get()); keyboard && backend) {
        // The window is told only when the area differs from the one it was given last.
        Rect area = keyboard->FocusArea();
        if (area.x != textInputArea.x || area.y != textInputArea.y || area.width != textInputArea.width ||
            area.height != textInputArea.height) {
            textInputArea = area;
            backend->MoveTextInput(area);
        }
    }
}

namespace {
struct Placed {
    Ref<SceneObject> object;
    LayoutFrame frame;
};

// Every laid-out rectangle that is on the screen now: active, not beneath
// the cover, not inside a subtree left out of sight. Only in a layer the
// cover is on, and below the objects of its path, can something be beneath it.
void CollectPlaced(SceneObject& object, const Cover& cover, const std::vector<Ref<SceneObject>>& left, std::vector<Placed>& placed,
                   bool mayHide = true, bool inLayer = false)
{
    if (!object.ActiveSelf() || (mayHide && cover.Hides(object)) || std::find(left.begin(), left.end(), Ref<SceneObject>(&object)) != left.end()) {
        return;
    }
    if (auto* rect = object.EnabledComponent<LayoutRect>(); rect && rect->HasLayout()) {
        placed.push_back({Ref<SceneObject>(&object), rect->Frame()});
        if (rect->ChildrenOutOfSight()) {
            return;
        }
    }
    inLayer = inLayer || object.EnabledComponent<Canvas>();
    const bool onPath = std::any_of(cover.path.begin(), cover.path.end(), [&](const Ref<SceneObject>& step) { return step.Get() == &object; });
    for (auto& child : object.Children()) {
        CollectPlaced(*child, cover, left, placed, onPath || !inLayer, inLayer);
    }
}

bool SameFrame(const LayoutFrame& a, const LayoutFrame& b)
{
    // The two passes may reach a position by different sums, so small rounding differences do not
    // count as faults.
    constexpr float near = 1e-3f;
    return Near(a.local.Min(), b.local.Min(), near) && Near(a.local.Size(), b.local.Size(), near) && Near(a.origin, b.origin, near) &&
           Near(a.scale, b.scale, near) && std::abs(a.unitScale - b.unitScale) <= near;
}

std::string Describe(const Rect& rect) { return fmt::format("{} {} {} {}", rect.x, rect.y, rect.width, rect.height); }
}  // namespace

void Screen::CheckLayout(const std::vector<Ref<SceneObject>>& moved)
{
    // A move by code inside a layout group shows for one pass only (the pass
    // after puts it back): it is compared at that next pass.
    std::vector<Placed> incremental;
    // The frames are copied first, because the full pass below writes its results into the same
    // rectangles.
    for (auto& root : engine.Roots()) {
        CollectPlaced(*root, cover, moved, incremental);
    }
    LayoutPass full(width, height, Metrics(), cover, false);
    full.Run(engine.Roots());
    for (auto& [object, frame] : incremental) {
        SceneObject* live = object.Get();
        auto* rect = live ? live->EnabledComponent<LayoutRect>() : nullptr;
        if (rect && !SameFrame(frame, rect->Frame())) {
            layoutFaults.push_back(fmt::format("{}: placed at {} where a full pass puts it at {}", live->Path(),
                                               Describe(frame.ScreenRect()), Describe(rect->ScreenRect())));
        }
    }
}

void Screen::SortLayers(std::vector<Ref<Canvas>> canvases)
{
    // Lower sort orders come first and so lie beneath; equal ones follow the scene's order. The
    // references are used without a check, so the list must hold live canvases only.
    std::stable_sort(canvases.begin(), canvases.end(), [](const Ref<Canvas>& a, const Ref<Canvas>& b) {
        if (a->SortOrder() != b->SortOrder()) {
            return a->SortOrder() < b->SortOrder();
        }
        return LayoutPass::SceneBefore(a->Owner(), b->Owner());
    });
    layers = std::move(canvases);
}

std::vector<Canvas*> Screen::Layers() const
{
    std::vector<Canvas*> result;
    for (auto& layer : layers) {
        // A canvas may have been destroyed or disabled since the layers were sorted, so each is
        // checked again at every use.
        if (Canvas* canvas = layer.Get(); canvas && canvas->IsActiveAndEnabled() && canvas->HasLayout()) {
            result.push_back(canvas);
        }
    }
    return result;
}

void Screen::Invalidate()
{
    // Makes the next Render draw even when its list equals the last one, as is needed when the
    // size or the backend is new.
    invalidated = true;
    engine.RequestFrame();
}

void Screen::Render()
{
    // The cover went (or faded, or moved) after this frame's layout: what it
    // hid has not been laid out for this frame yet.
    if (!cover.Empty() && !cover.Holds(width, height)) {
        UpdateLayout();
    }
    DrawList list;
    list.reserve(lastDrawn.size());
    DrawContext context(list, height, Metrics(), backend);
    Rect whole{0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height)};
    for (Canvas* canvas : Layers()) {
        SceneObject& object = canvas->Owner();
        if (cover.Hides(object)) {
            continue;
        }
        DrawWalk walk{context, cover};
        // The walk starts below any groups above the canvas, so their opacity is handed in. The
        // cover depth is set only for the layer where the cover's path begins.
        walk.Visit(object, canvas->Frame(), AlphaAbove(object), whole, true, false, OnCoverPath(object));
        objectsDrawn += walk.visited;
    }
    navigator.DrawRing(list);
    // An unchanged picture is not drawn again, and drawCount does not rise for it.
    if (!invalidated && list == lastDrawn) {
        return;
    }
    invalidated = false;
    lastDrawn = std::move(list);
    ++drawCount;
    if (backend) {
        backend->Draw(lastDrawn, width, height);
    }
}

bool Screen::SaveScreenshot(const std::string& file) { return backend && backend->SaveScreenshot(file); }

Graphic* Screen::HitTest(Vec2 position) const
{
    Vec2 point = ToScreen(position);
    Rect whole{0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height)};
    std::vector<Canvas*> ordered = Layers();
    // The layers are sorted from bottom to top, so they are searched from the end and the first
    // hit is the one on top.
    for (std::size_t i = ordered.size(); i-- > 0;) {
        SceneObject& object = ordered[i]->Owner();
        if (UntouchableAbove(object) || cover.Hides(object)) {
            continue;
        }
        if (Graphic* hit = HitVisit(cover, object, ordered[i]->Frame(), whole, point, true, false, OnCoverPath(object))) {
            return hit;
        }
    }
    return nullptr;
}

Behaviour* Screen::PressTargetAt(Vec2 position) const
{
    Graphic* hit = HitTest(position);
    return hit ? FindUp<PointerHandler>(&hit->Owner()) : nullptr;
}

std::optional<std::size_t> Screen::OnCoverPath(const SceneObject& layer) const
{
    // Depth 0 means that the layer is the first step of the cover's path. In other layers there is
    // no depth, and CoverStep hides nothing there.
    return !cover.Empty() && cover.path.front().Get() == &layer ? std::optional<std::size_t>(0) : std::nullopt;
}

std::optional<Rect> Screen::WindowRectOf(const SceneObject& object) const
{
    // Beneath the cover, the layout left the object where it was.
    if (cover.Hides(object)) {
        return std::nullopt;
    }
    // Below a subtree the layout left out of sight, positions are those of an
    // earlier pass: the object is not on the screen now.
    for (const SceneObject* above = object.Parent(); above; above = above->Parent()) {
        // The search starts at the parent: an object whose children were left out of sight was
        // itself placed by the last pass, so its own rectangle still holds.
        if (auto* rect = above->EnabledComponent<LayoutRect>(); rect && rect->ChildrenOutOfSight()) {
            return std::nullopt;
        }
    }
    for (const SceneObject* at = &object; at; at = at->Parent()) {
        if (auto* rect = at->EnabledComponent<LayoutRect>(); rect && rect->HasLayout()) {
            Rect screen = rect->ScreenRect();
            // Turns y up into y down, measured to the upper edge: in a window 600 high, a
            // rectangle at y 100 and 50 high starts at 450. An object without a rectangle takes
            // that of the nearest one above.
            return Rect{screen.x, static_cast<float>(height) - screen.y - screen.height, screen.width, screen.height};
        }
        if (auto* canvas = at->EnabledComponent<Canvas>(); canvas && canvas->HasLayout()) {
            Rect screen = canvas->Frame().ScreenRect();
            return Rect{screen.x, static_cast<float>(height) - screen.y - screen.height, screen.width, screen.height};
        }
    }
    return std::nullopt;
}

float Screen::UnitScaleOf(const SceneObject& object) const
{
    // The nearest canvas with a layout at or above the object decides; without one, a unit counts
    // as one pixel.
    for (const SceneObject* at = &object; at; at = at->Parent()) {
        if (auto* canvas = at->EnabledComponent<Canvas>(); canvas && canvas->HasLayout()) {
            return canvas->ScaleFactor();
        }
    }
    return 1.0f;
}

}  // namespace Platform
