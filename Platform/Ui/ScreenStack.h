// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/Core/Behaviour.h"
#include "Platform/Core/FieldDeclarations.h"
#include "Platform/Core/FrameTask.h"
#include "Platform/Core/Handle.h"
#include "Platform/Core/SceneObject.h"
#include "Platform/Core/TypeName.h"

#include <deque>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace Platform {

class ScreenTransition;

// Decides which screen shows. The screens are objects of the scene listed
// once in `screens`; the ones active when the stack is made are its bottom.
// A screen asks the stack to open another one over it (Push), to close
// itself (Pop) or to give its place to another one (Replace); screens do
// not hold each other.
//
// Requests are queued and applied between the frame's input and its
// updates (or, when asked during the updates, after them), one after the
// other, never inside the callback that asked: a button's handler may ask
// for a switch and go on using its own screen. A screen with a
// ScreenTransition plays its opening and closing animation; the next
// request waits for a closing one to end. While a request waits or a
// transition runs, `cover` (a see-through object over every screen) takes
// the touches, and so the keys of the buttons under it: a child's second
// tap can neither open a screen twice nor reach the one that is leaving.
// For the same reason a screen is on the stack at most once, and only the
// screen on top can pop or give its place: a repeated request is ignored.
class ScreenStack : public Behaviour {
public:
    static void Describe(FieldList<ScreenStack>& fields);

    // The stack above `inside` (the nearest one among its ancestors). A
    // screen outside any stack is a fault of the scene: it throws.
    static ScreenStack& Of(const SceneObject& inside);

    // Opens `screen` over the top one; `opened` runs once it is shown. A
    // screen already on the stack comes back: the ones above it are hidden
    // and `opened` runs on it again.
    void Push(SceneObject& screen, std::function<void()> opened = {});
    // Closes the screen that holds `inside`, the one on top, back to the one under it.
    void Pop(const SceneObject& inside);
    // Hides the screen that holds `inside` (the one on top) and shows `next` in its place.
    void Replace(const SceneObject& inside, SceneObject& next, std::function<void()> opened = {});
    // Hides every screen and starts again from `bottom` alone.
    void ResetTo(SceneObject& bottom, std::function<void()> opened = {});

    // The listed screen that has a `T`, and that `T`. A screen the scene
    // does not list is a fault of the scene: it throws naming the type.
    template <class T>
    T& ScreenWith() const
    {
        for (const Ref<SceneObject>& screen : screens) {
            if (T* found = screen ? screen->GetComponent<T>() : nullptr) {
                return *found;
            }
        }
        throw std::logic_error("the screen stack lists no screen with a " + std::string(TypeName<T>()));
    }
    template <class T>
    void Push(std::function<void(T&)> opened = {})
    {
        T& target = ScreenWith<T>();
        Push(target.Owner(), Bound(target, std::move(opened)));
    }
    template <class T>
    void Replace(const SceneObject& inside, std::function<void(T&)> opened = {})
    {
        T& target = ScreenWith<T>();
        Replace(inside, target.Owner(), Bound(target, std::move(opened)));
    }
    template <class T>
    void ResetTo(std::function<void(T&)> opened = {})
    {
        T& target = ScreenWith<T>();
        ResetTo(target.Owner(), Bound(target, std::move(opened)));
    }

    // The listed screen that is `inside` or holds it, or null.
    SceneObject* ScreenOf(const SceneObject& inside) const;
    // The screens shown now, bottom first.
    std::vector<SceneObject*> Shown() const;
    // Whether a request waits or a transition runs (the cover is up).
    bool IsSwitching() const;

    // Called by a screen's transition when its closing animation has ended.
    void OnClosed(const ScreenTransition& transition);

protected:
    void OnCreated() override;
    void OnAfterFrame() override;
    void OnDisabled() override;
    void OnDestroyed() override;

private:
    enum class Kind { Push, Return, Pop, Hide, HideAll };
    struct Request {
        Kind kind;
        Ref<SceneObject> screen;
        std::function<void()> opened;
    };

    template <class T>
    static std::function<void()> Bound(T& target, std::function<void(T&)> opened)
    {
        if (!opened) {
            return {};
        }
        return [screen = Ref<T>(&target), opened = std::move(opened)] {
            if (T* alive = screen.Get()) {
                opened(*alive);
            }
        };
    }
    bool IsPlanned(const SceneObject& screen) const;
    bool IsPlannedTop(const SceneObject& screen) const;
    void Ask(Request request);
    void Apply();
    void Open(SceneObject& screen, const std::function<void()>& opened);
    void Hide(SceneObject& screen);
    void StartHold(float seconds);
    void RefreshCover();

    std::vector<Ref<SceneObject>> screens;
    Ref<SceneObject> cover;

    std::vector<Ref<SceneObject>> shown;    // applied, bottom first
    std::vector<Ref<SceneObject>> planned;  // as it will be once the queue is applied
    std::deque<Request> requests;
    Ref<SceneObject> closing;               // waiting for its closing animation
    bool closed = false;                    // that animation has ended
    bool holding = false;                   // a screen that just opened holds the touches off
    FrameTaskId holdTimer;
    int inputHook = -1;
};

}  // namespace Platform
