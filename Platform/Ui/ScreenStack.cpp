// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/Ui/ScreenStack.h"

#include "Platform/Core/Engine.h"
#include "Platform/Core/TypeRegistry.h"
#include "Platform/Ui/ScreenTransition.h"

#include <algorithm>

namespace Platform {

namespace {
// Ends once, after its wait, by running `then`.
class WaitThenTask final : public FrameTask {
public:
    WaitThenTask(WaitInstruction wait, std::function<void()> then) : wait(std::move(wait)), then(std::move(then)) {}
    // The first call returns true so that the wait from Current() applies; the second runs the
    // action and returns false, which ends the task. Without the flag the action would run at
    // once.
    bool MoveNext() override
    {
        if (!started) {
            started = true;
            return true;
        }
        then();
        return false;
    }
    const WaitInstruction* Current() const override { return &wait; }

private:
    WaitInstruction wait;
    std::function<void()> then;
    bool started = false;
};

bool Holds(const std::vector<Ref<SceneObject>>& list, const SceneObject& screen)
{
    return std::any_of(list.begin(), list.end(), [&](const Ref<SceneObject>& each) { return each.Get() == &screen; });
}
}  // namespace

void ScreenStack::Describe(FieldList<ScreenStack>& fields)
{
    fields.Field("screens", &ScreenStack::screens).Field("cover", &ScreenStack::cover);
}

// Throws when no stack is found, so callers get a reference and need no null check.
ScreenStack& ScreenStack::Of(const SceneObject& inside)
{
    if (ScreenStack* stack = inside.GetComponentInParent<ScreenStack>()) {
        return *stack;
    }
    throw std::logic_error("no screen stack holds " + inside.Path());
}

void ScreenStack::OnCreated()
{
    // Screens already active at creation form the starting stack in list order, the last one on
    // top. Their transitions are not opened here.
    shown.clear();
    for (const Ref<SceneObject>& screen : screens) {
        if (screen && screen->ActiveSelf()) {
            shown.push_back(screen);
        }
    }
    // `planned` is the stack as it will be once every request has run, and changes as soon as one
    // is asked for; `shown` follows when Apply carries it out. After a pop of B from [A, B],
    // planned is [A] while shown stays [A, B] until B has closed.
    planned = shown;
    RefreshCover();
    // Right after the input of a frame: a screen a tap opened is live for
    // the rest of that frame, its first frame and layout included, as if
    // it had always been there.
    inputHook = Engine::Current().AddFrameHook(FrameHook::BeforeUpdate, [this] {
        if (IsActiveAndEnabled() && (!requests.empty() || closing)) {
            Apply();
        }
    });
}

void ScreenStack::OnDestroyed() { Engine::Current().RemoveFrameHook(inputHook); }

void ScreenStack::OnDisabled()
{
    // Disabling stops the hold timer.
    holding = false;
}

bool ScreenStack::IsPlanned(const SceneObject& screen) const { return Holds(planned, screen); }

bool ScreenStack::IsPlannedTop(const SceneObject& screen) const { return !planned.empty() && planned.back().Get() == &screen; }

void ScreenStack::Push(SceneObject& screen, std::function<void()> opened)
{
    if (IsPlanned(screen)) {
        // Already shown: the ones above it go, and it is set up again.
        while (planned.back().Get() != &screen) {
            // IsPlanned found the screen in the list, so this loop stops before the list runs
            // empty.
            planned.pop_back();
        }
        Ask({Kind::Return, Ref<SceneObject>(&screen), std::move(opened)});
        return;
    }
    planned.emplace_back(&screen);
    Ask({Kind::Push, Ref<SceneObject>(&screen), std::move(opened)});
}

// Walks up from the object itself to the nearest one listed in `screens`. A screen missing from
// that list can be pushed, but Pop and Replace from inside it do nothing.
SceneObject* ScreenStack::ScreenOf(const SceneObject& inside) const
{
    for (const SceneObject* at = &inside; at; at = at->Parent()) {
        if (Holds(screens, *at)) {
            return const_cast<SceneObject*>(at);
        }
    }
    return nullptr;
}

void ScreenStack::Pop(const SceneObject& inside)
{
    SceneObject* screen = ScreenOf(inside);
    // Only the planned top may go. A second tap on a back button, before the first pop has been
    // carried out, finds its screen no longer planned and is ignored.
    if (!screen || !IsPlannedTop(*screen)) {
        return;
    }
    planned.pop_back();
    Ask({Kind::Pop, Ref<SceneObject>(screen), {}});
}

void ScreenStack::Replace(const SceneObject& inside, SceneObject& next, std::function<void()> opened)
{
    SceneObject* screen = ScreenOf(inside);
    if (!screen || !IsPlannedTop(*screen) || screen == &next) {
        return;
    }
    // A screen already in the stack is returned to, not added twice: with [A, B, C] planned,
    // replacing C by A leaves [A].
    if (IsPlanned(next)) {
        Push(next, std::move(opened));
        return;
    }
    planned.pop_back();
    planned.emplace_back(&next);
    // The new screen first, so that nothing shows through while the old one goes.
    Ask({Kind::Push, Ref<SceneObject>(&next), std::move(opened)});
    Ask({Kind::Hide, Ref<SceneObject>(screen), {}});
}

void ScreenStack::ResetTo(SceneObject& bottom, std::function<void()> opened)
{
    planned.clear();
    planned.emplace_back(&bottom);
    // Requests queued earlier still run first. The hiding skips the closing transitions, so the
    // push follows in the same pass of Apply.
    Ask({Kind::HideAll, {}, {}});
    Ask({Kind::Push, Ref<SceneObject>(&bottom), std::move(opened)});
}

void ScreenStack::Ask(Request request)
{
    // Only queues the change; the cover goes up at once, and a frame is requested so that Apply
    // gets to run.
    requests.push_back(std::move(request));
    RefreshCover();
    Engine::Current().RequestFrame();
}

std::vector<SceneObject*> ScreenStack::Shown() const
{
    std::vector<SceneObject*> result;
    for (const Ref<SceneObject>& screen : shown) {
        if (screen) {
            result.push_back(screen.Get());
        }
    }
    return result;
}

bool ScreenStack::IsSwitching() const { return !requests.empty() || closing || holding; }

// Only notes that the awaited screen is done; Apply hides it later, outside the transition's own
// call. Reports from other screens are ignored.
void ScreenStack::OnClosed(const ScreenTransition& transition)
{
    if (closing.Get() == &transition.Owner()) {
        closed = true;
        Engine::Current().RequestFrame();
    }
}

void ScreenStack::OnAfterFrame()
{
    // Picks up what was asked for after this frame's input step, such as from an update, without
    // waiting for the next frame's hook.
    if (!requests.empty() || closing) {
        Apply();
    }
}

void ScreenStack::Apply()
{
    // A screen hidden from outside while it closed has closed.
    if (closing && (closed || !closing->ActiveInHierarchy())) {
        SceneObject& screen = *closing;
        closing = {};
        closed = false;
        Hide(screen);
    }
    // A closing screen holds up the rest of the queue until a later Apply finds it closed, so
    // requests take effect in order.
    while (!requests.empty() && !closing) {
        // Taken off the queue before it runs, because an `opened` callback may ask for more; those
        // join the end and are handled by this same loop.
        Request request = std::move(requests.front());
        requests.pop_front();
        SceneObject* screen = request.screen.Get();
        switch (request.kind) {
        case Kind::Push:
            if (screen) {
                Open(*screen, request.opened);
            }
            break;
        case Kind::Pop: {
            auto* transition = screen ? screen->GetComponent<ScreenTransition>() : nullptr;
            if (transition && screen->ActiveInHierarchy()) {
                closing = request.screen;
                // Cleared before Close(), so that a transition that reports its end from within
                // that call is not forgotten.
                closed = false;
                transition->Close();
            } else if (screen) {
                Hide(*screen);
            }
            break;
        }
        case Kind::Hide:
            if (screen) {
                Hide(*screen);
            }
            break;
        case Kind::Return:
            // Hide takes the screen out of `shown`, so each round shortens the list; references to
            // destroyed screens have nothing to hide and are just dropped.
            while (screen && !shown.empty() && shown.back().Get() != screen) {
                if (SceneObject* top = shown.back().Get()) {
                    Hide(*top);
                } else {
                    shown.pop_back();
                }
            }
            if (screen && request.opened) {
                request.opened();
            }
            break;
        case Kind::HideAll:
            while (!shown.empty()) {
                if (SceneObject* top = shown.back().Get()) {
                    Hide(*top);
                } else {
                    shown.pop_back();
                }
            }
            break;
        }
    }
    RefreshCover();
}

void ScreenStack::Open(SceneObject& screen, const std::function<void()>& opened)
{
    // Removing an earlier entry first keeps each screen in the list once and moves a reopened one
    // to the top. Dead references go too.
    std::erase_if(shown, [&](const Ref<SceneObject>& each) { return !each || each.Get() == &screen; });
    shown.emplace_back(&screen);
    screen.SetActive(true);
    if (auto* transition = screen.GetComponent<ScreenTransition>()) {
        transition->Open();
        StartHold(transition->HoldSeconds());
    }
    // Runs last, when the screen is already active and its transition has been started.
    if (opened) {
        opened();
    }
}

void ScreenStack::Hide(SceneObject& screen)
{
    std::erase_if(shown, [&](const Ref<SceneObject>& each) { return !each || each.Get() == &screen; });
    if (auto* transition = screen.GetComponent<ScreenTransition>()) {
        transition->Hide();
    }
    screen.SetActive(false);
}

void ScreenStack::StartHold(float seconds)
{
    // An earlier timer must not end the new hold: with 0.5 s started 0.2 s into a hold of 0.3 s,
    // it would clear the flag after only 0.1 s. A new hold of zero also ends the old one.
    if (holding) {
        StopTask(holdTimer);
        holding = false;
    }
    if (seconds <= 0.0f) {
        return;
    }
    holding = true;
    holdTimer = StartTask(std::make_unique<WaitThenTask>(WaitInstruction::ForSeconds(seconds), [this] {
        holding = false;
        // The timer fires outside Apply, so the cover has to be brought up to date here.
        RefreshCover();
    }));
}

void ScreenStack::RefreshCover()
{
    // The cover is active exactly while requests wait, a screen closes or a hold runs. It is used
    // without a null check, so the `cover` field must be set before OnCreated.
    const bool up = IsSwitching();
    if (cover->ActiveSelf() != up) {
        cover->SetActive(up);
    }
}

}  // namespace Platform

STORY_COMPONENT(Platform::ScreenStack, "ScreenStack")
