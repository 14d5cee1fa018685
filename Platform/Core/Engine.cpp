// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/Core/Engine.h"

#include "Platform/Core/Log.h"
#include "Platform/Core/TypeRegistry.h"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>

namespace Platform {

namespace {
// Each engine keeps the value it found here and puts it back when it dies, so engines nest like a
// stack: the one made last should be destroyed first.
Engine* currentEngine = nullptr;

// Pre-order walk: an object, its components, then its children.
template <class F>
void Walk(SceneObject& object, F&& visit)
{
    visit(object);
    for (std::size_t i = 0; i < object.ChildCount(); ++i) {
        Walk(*object.Child(i), visit);
    }
}

// Gathers handles before any moment is sent. The callbacks may add, move or free components, which
// would upset a walk in progress; a handle to a freed component reads null and is skipped.
std::vector<Ref<Behaviour>> ComponentsOf(SceneObject& root)
{
    std::vector<Ref<Behaviour>> result;
    Walk(root, [&](SceneObject& object) {
        for (auto& component : object.Components()) {
            result.emplace_back(component.get());
        }
    });
    return result;
}

std::string Describe(const Behaviour& component)
{
    const TypeInfo* type = component.Type();
    return fmt::format("{} on {}", type ? type->Name() : "a component", component.Owner().Path());
}
}  // namespace

// Runs one component callback and turns whatever it throws into a log line, so that a failing
// component does not stop the others or the frame. The state flags are set before the call, so a
// moment that threw still counts as delivered.
template <class F>
void Engine::Guard(Behaviour& component, const char* moment, F&& call)
{
    try {
        call();
    } catch (const std::exception& error) {
        Log::Error(fmt::format("{} ({}, {})", error.what(), Describe(component), moment));
    } catch (...) {
        Log::Error(fmt::format("Unknown error ({}, {})", Describe(component), moment));
    }
}

// A null clock selects the engine's own systemClock. That member is constructed after this pointer
// is set, which is fine because just its address is taken here; the first reading waits for the
// body.
Engine::Engine(Clock* clock) : clock(clock ? clock : &systemClock), previousCurrent(currentEngine)
{
    currentEngine = this;
    // The first frame's delta runs from the engine's making.
    lastNow = this->clock->Now();
}

Engine::~Engine()
{
    tearingDown = true;
    // DestroyNow takes the object out of roots, which is what ends this loop. The root added last
    // goes first, and Current() still answers with this engine during the callbacks.
    while (!roots.empty()) {
        DestroyNow(*roots.back());
    }
    tasks.clear();
    currentEngine = previousCurrent;
}

Engine& Engine::Current()
{
    if (!currentEngine) {
        throw std::logic_error("No engine is running");
    }
    return *currentEngine;
}

bool Engine::HasCurrent() { return currentEngine != nullptr; }

SceneObject* Engine::CreateObject(std::string name, SceneObject* parent)
{
    return Adopt(std::make_unique<SceneObject>(std::move(name)), parent, false);
}

// Must run before RunCreation: RefreshComponent treats a component as live only when its owner's
// engine is this one, so without it no OnEnabled would follow.
void Engine::MakeLive(SceneObject& object)
{
    Walk(object, [this](SceneObject& at) {
        at.engine = this;
        ++objectsMade;
    });
}

SceneObject* Engine::Adopt(std::unique_ptr<SceneObject> tree, SceneObject* parent, bool keepWorldPlacement)
{
    if (!tree) {
        return nullptr;
    }
    // Checked before the tree is linked, so a refused tree leaves the scene untouched and is freed
    // with the argument.
    if (parent && (parent->engine != this || parent->destroyRequested)) {
        throw std::logic_error("The parent is not a live object of this scene");
    }
    SceneObject& root = *tree;
    // Copied while the root is still detached. SetWorld then runs with the parent already set, and
    // so can work out the local placement that gives this world placement.
    Transform placement = root.local;
    root.parent = parent;
    (parent ? parent->children : roots).push_back(std::move(tree));
    if (keepWorldPlacement) {
        root.SetWorld(placement);
    }
    // Settles the active flags without sending moments, since OnEnabled must wait until the whole
    // tree has had OnCreated.
    root.RecomputeActiveQuietly();
    root.MarkLayoutWithParent();
    MakeLive(root);
    RunCreation(root);
    RequestFrame();
    return &root;
}

void Engine::RunCreation(SceneObject& root)
{
    Ref<SceneObject> rootRef(&root);
    std::vector<Ref<Behaviour>> components = ComponentsOf(root);
    // Two passes, so that OnEnabled of one component can rely on OnCreated having run for the rest
    // of the tree. The created flag is set before the call, so a nested creation run does not send
    // the moment twice.
    for (auto& ref : components) {
        Behaviour* component = ref.Get();
        if (component && !component->created) {
            component->created = true;
            Guard(*component, "OnCreated", [component] { component->OnCreated(); });
        }
    }
    // A component that was already enabled during the first pass gets no second OnEnabled, because
    // RefreshComponent acts on differences.
    for (auto& ref : components) {
        if (Behaviour* component = ref.Get()) {
            RefreshComponent(*component);
        }
    }
}

void Engine::RunCreation(Behaviour& component)
{
    Ref<Behaviour> ref(&component);
    if (!component.created) {
        component.created = true;
        Guard(component, "OnCreated", [&component] { component.OnCreated(); });
    }
    // OnCreated may have led to the component being freed, so the handle is asked before the plain
    // reference is used again.
    if (ref) {
        RefreshComponent(component);
    }
}

// The active flags of the subtree are brought up to date first; each component is then compared
// with what it was last told.
void Engine::RefreshActivation(SceneObject& object)
{
    object.RecomputeActiveQuietly();
    for (auto& ref : ComponentsOf(object)) {
        if (Behaviour* component = ref.Get()) {
            RefreshComponent(*component);
        }
    }
    RequestFrame();
}

// Compares what a component should be now with enabledState, the state it was last told, and sends
// a moment only when they differ. Calling it again without a change does nothing, so callers may
// refresh a whole subtree freely.
void Engine::RefreshComponent(Behaviour& component)
{
    SceneObject& owner = component.Owner();
    bool live = component.created && !component.destroyed && component.enabled && owner.activeInHierarchy &&
                owner.engine == this && !owner.destroyRequested;
    if (live && !component.enabledState) {
        Enable(component);
    } else if (!live && component.enabledState) {
        Disable(component);
    }
}

// enabledState is set before OnEnabled because StartTask refuses a component without it; a task
// may thus be started from inside OnEnabled.
void Engine::Enable(Behaviour& component)
{
    component.enabledState = true;
    NoteLiveChange();
    component.Owner().MarkLayoutWithParent();
    // The pending flag keeps one entry per component: enabled, disabled and enabled again before
    // the next Step, it is still queued once.
    if (!component.firstFrameDone && !component.firstFramePending) {
        component.firstFramePending = true;
        firstFrameQueue.emplace_back(&component);
    }
    RequestFrame();
    Guard(component, "OnEnabled", [&component] { component.OnEnabled(); });
}

// The flag falls and the tasks are stopped before OnDisabled runs, so a task that the callback
// tries to start is refused rather than left running.
void Engine::Disable(Behaviour& component)
{
    component.enabledState = false;
    NoteLiveChange();
    component.Owner().MarkLayoutWithParent();
    StopTasksOf(component);
    Guard(component, "OnDisabled", [&component] { component.OnDisabled(); });
}

void Engine::Destroy(SceneObject* object)
{
    if (!object || object->destroyRequested || object->engine != this) {
        return;
    }
    // Marking the subtree now, not when it is freed, makes Adopt refuse these objects as parents
    // at once. A later Destroy on a child returns early, as its ancestor's entry covers it.
    Walk(*object, [](SceneObject& at) { at.destroyRequested = true; });
    ++destroyRequests;
    destroyQueue.emplace_back(object);
    RequestFrame();
}

void Engine::ProcessDestruction()
{
    // OnDisabled and OnDestroyed may ask for more destructions, which land in the emptied queue
    // while the batch is walked; the loop goes on until none are left. A child queued before its
    // parent is harmless, since whichever handle outlives its object reads null.
    while (!destroyQueue.empty()) {
        std::vector<Ref<SceneObject>> batch;
        batch.swap(destroyQueue);
        for (auto& ref : batch) {
            if (SceneObject* object = ref.Get()) {
                DestroyNow(*object);
            }
        }
    }
}

void Engine::DestroyNow(SceneObject& object)
{
    Ref<SceneObject> ref(&object);
    // Objects reached through the engine's destructor were not marked by Destroy, so the marking
    // is done here as well.
    Walk(object, [](SceneObject& at) { at.destroyRequested = true; });
    // A deferred destruction moves the counter at the request and again here, so whoever looked in
    // between sees another change.
    ++destroyRequests;
    std::vector<Ref<Behaviour>> components = ComponentsOf(object);
    // The whole subtree is disabled before the first OnDestroyed, so no component is destroyed
    // while another one of the tree still counts as live.
    for (auto& item : components) {
        if (Behaviour* component = item.Get(); component && component->enabledState) {
            Disable(*component);
        }
    }
    // Components that never had OnCreated get no OnDestroyed either, and the destroyed flag keeps
    // the moment from being sent twice.
    for (auto& item : components) {
        if (Behaviour* component = item.Get(); component && component->created && !component->destroyed) {
            component->destroyed = true;
            StopTasksOf(*component);
            Guard(*component, "OnDestroyed", [component] { component->OnDestroyed(); });
        }
    }
    // A callback may already have freed the object, in which case the reference must not be
    // touched.
    if (!ref) {
        return;
    }
    auto& siblings = object.parent ? object.parent->children : roots;
    auto found = std::find_if(siblings.begin(), siblings.end(), [&](auto& item) { return item.get() == &object; });
    if (object.parent) {
        object.parent->MarkLayoutChanged();
    }
    if (found != siblings.end()) {
        // Taken out of the list before it is freed, so that code run by the destructors finds the
        // list whole and without this object.
        std::unique_ptr<SceneObject> doomed = std::move(*found);
        siblings.erase(found);
        doomed.reset();
    }
}

// Splits off the first name and leaves the rest to the root: "Menu/Panel/Title" looks for the root
// "Menu" and asks it for "Panel/Title". The first unmarked root of that name decides; a second one
// with the same name is not tried.
SceneObject* Engine::Find(const std::string& path) const
{
    std::size_t slash = path.find('/');
    std::string first = path.substr(0, slash);
    for (auto& root : roots) {
        if (root->Name() == first && !root->destroyRequested) {
            return slash == std::string::npos ? root.get() : root->Find(path.substr(slash + 1));
        }
    }
    return nullptr;
}

std::vector<Ref<Behaviour>> Engine::LiveComponents(bool forFrames) const
{
    std::vector<Ref<Behaviour>> result;
    // An inactive object's whole subtree is inactive: it is not entered
    // (pooled cards waiting to be used cost nothing per frame).
    auto visit = [&result, forFrames](auto& self, const SceneObject& object) -> void {
        if (!object.activeInHierarchy) {
            return;
        }
        for (auto& component : object.Components()) {
            // For frames, a component is left out only when both per-frame moments are known to be
            // unused; with one still in use it stays in the list.
            if (component->enabledState && !(forFrames && component->framesUnused && component->afterFramesUnused)) {
                result.emplace_back(component.get());
            }
        }
        for (auto& child : object.Children()) {
            self(self, *child);
        }
    };
    for (auto& root : roots) {
        visit(visit, *root);
    }
    return result;
}


void Engine::Step()
{
    inFrame = true;
    // Cleared at the start, so a request made during this frame survives and brings the next one.
    frameRequested = false;
    double now = clock->Now();
    // A clock that steps back counts as no time passed. With lastNow 10.0, now 10.5 and a
    // timeScale of 0.5, the unscaled delta is 0.5 and the scaled one 0.25.
    time.unscaledDeltaTime = std::max(0.0, now - lastNow);
    lastNow = now;
    time.deltaTime = time.unscaledDeltaTime * time.timeScale;
    time.time += time.deltaTime;
    time.realTime += time.unscaledDeltaTime;
    ++time.frameCount;

    RunHooks(FrameHook::BeforeUpdate);

    std::vector<Ref<Behaviour>> starting;
    // The queue is swapped out, so a component enabled by one of these callbacks joins the emptied
    // queue and waits for the next frame, while one enabled by a BeforeUpdate hook is still served
    // here.
    starting.swap(firstFrameQueue);
    for (auto& ref : starting) {
        Behaviour* component = ref.Get();
        if (!component) {
            continue;
        }
        // Cleared even when the component has since been disabled; otherwise Enable would not
        // queue it again and it would miss its first frame for good.
        component->firstFramePending = false;
        if (component->enabledState && !component->firstFrameDone) {
            component->firstFrameDone = true;
            Guard(*component, "OnFirstFrame", [component] { component->OnFirstFrame(); });
        }
    }

    // The live components in scene order, gathered again only after
    // something was enabled, disabled or moved.
    if (liveChanged) {
        live = LiveComponents(true);
        liveChanged = false;
    }
    std::vector<Ref<Behaviour>> updating = std::move(live);
    live.clear();
    liveChanged = true;  // until the list comes back unchanged
    // The flag above is already raised, so the counter is what tells whether anything changed
    // while the callbacks ran.
    const unsigned long long gathered = liveChanges;
    bool learned = false;  // some component turned out to have no per-frame work
    // The list may be out of date by the time an entry is reached, so each one is checked again:
    // it may have been freed or disabled by an earlier callback.
    for (auto& ref : updating) {
        if (Behaviour* component = ref.Get();
            component && component->enabledState && component->firstFrameDone && !component->framesUnused) {
            Guard(*component, "OnFrame", [component] { component->OnFrame(); });
            learned = learned || component->framesUnused;
        }
    }
    RunTaskPhase(false);
    // Walks the same list as OnFrame, so a component enabled in the meantime is not in it and gets
    // neither moment this frame.
    for (auto& ref : updating) {
        if (Behaviour* component = ref.Get();
            component && component->enabledState && component->firstFrameDone && !component->afterFramesUnused) {
            Guard(*component, "OnAfterFrame", [component] { component->OnAfterFrame(); });
            learned = learned || component->afterFramesUnused;
        }
    }
    // Counts as a change, so the next frame gathers anew and drops the components that have no
    // per-frame work left.
    if (learned) {
        NoteLiveChange();
    }
    // Nothing changed, so the list is kept and the next frame saves the walk over the scene. A
    // change in the later steps of this frame raises the flag again.
    if (liveChanges == gathered) {
        live = std::move(updating);
        liveChanged = false;
    }

    RunHooks(FrameHook::Layout);
    RunTaskPhase(true);
    ProcessDestruction();
    RunHooks(FrameHook::Render);
    inFrame = false;
}

bool Engine::NeedsFrame() const
{
    if (frameRequested || !firstFrameQueue.empty() || !destroyQueue.empty()) {
        return true;
    }
    for (auto& running : tasks) {
        if (running->stopped) {
            continue;
        }
        // Waits that are tied to frames or to a condition need frames to make progress. Timed
        // waits let the loop sleep until they are due.
        switch (running->wait.kind) {
        case WaitInstruction::Kind::NextFrame:
        case WaitInstruction::Kind::EndOfFrame:
        case WaitInstruction::Kind::Until:
            return true;
        case WaitInstruction::Kind::Seconds:
        case WaitInstruction::Kind::RealSeconds:
            break;
        }
    }
    double wait = SecondsUntilNextTimedTask();
    // The time left is cut off at zero, so zero means a timed wait is due now; -1 means there is
    // none.
    return wait >= 0.0 && wait <= 0.0;
}

// The frame times stand still between steps, so the real time since the last Step is subtracted to
// get the time left from now.
double Engine::SecondsUntilNextTimedTask() const
{
    double best = -1.0;
    double now = clock->Now();
    double realElapsed = now - lastNow;
    for (auto& running : tasks) {
        if (running->stopped) {
            continue;
        }
        double left;
        if (running->wait.kind == WaitInstruction::Kind::Seconds) {
            // A scale of zero or less is replaced by 1 to keep the division defined.
            double scale = time.timeScale > 0.0 ? time.timeScale : 1.0;
            // Game seconds become real ones: started at 10, waiting 3, game time 11, scale 0.5 and
            // 0.5 real seconds since the last Step give (10 + 3 - 11) / 0.5 - 0.5 = 3.5.
            left = (running->startTime + running->wait.seconds - time.time) / scale - realElapsed;
        } else if (running->wait.kind == WaitInstruction::Kind::RealSeconds) {
            left = running->startRealTime + running->wait.seconds - time.realTime - realElapsed;
        } else {
            continue;
        }
        left = std::max(0.0, left);
        if (best < 0.0 || left < best) {
            best = left;
        }
    }
    return best;
}

// Numbers count up from 1 and are not handed out again, so removing an old id cannot hit a newer
// hook.
int Engine::AddFrameHook(FrameHook where, std::function<void()> hook)
{
    hooks.push_back({nextHookId, where, std::move(hook)});
    return nextHookId++;
}

void Engine::RemoveFrameHook(int id)
{
    std::erase_if(hooks, [id](const Hook& hook) { return hook.id == id; });
}

void Engine::RunHooks(FrameHook where)
{
    // The calls are copied first, so a hook may add or remove hooks while it runs; such a change
    // takes effect the next time hooks are run.
    std::vector<std::function<void()>> calls;
    for (auto& hook : hooks) {
        if (hook.where == where) {
            calls.push_back(hook.call);
        }
    }
    for (auto& call : calls) {
        call();
    }
}

void Engine::SendAppPaused(bool paused)
{
    // Asks for the full list, as components without per-frame work must hear app moments too.
    for (auto& ref : LiveComponents()) {
        if (Behaviour* component = ref.Get(); component && component->enabledState) {
            Guard(*component, "OnAppPaused", [component, paused] { component->OnAppPaused(paused); });
        }
    }
}

void Engine::SendAppQuit()
{
    for (auto& ref : LiveComponents()) {
        if (Behaviour* component = ref.Get(); component && component->enabledState) {
            Guard(*component, "OnAppQuit", [component] { component->OnAppQuit(); });
        }
    }
}

void Engine::SendRectSizeChanged(SceneObject& object)
{
    // Just this object's own components are told, not its children's. Handles are taken first
    // because a callback may change the component list.
    std::vector<Ref<Behaviour>> components;
    for (auto& component : object.Components()) {
        components.emplace_back(component.get());
    }
    for (auto& ref : components) {
        if (Behaviour* component = ref.Get(); component && component->enabledState) {
            Guard(*component, "OnRectSizeChanged", [component] { component->OnRectSizeChanged(); });
        }
    }
}

void Engine::SendLayoutRebuild(SceneObject& object, LayoutPhase phase)
{
    std::vector<Ref<Behaviour>> components;
    for (auto& component : object.Components()) {
        components.emplace_back(component.get());
    }
    for (auto& ref : components) {
        if (Behaviour* component = ref.Get(); component && component->enabledState) {
            Guard(*component, "OnLayoutRebuild", [component, phase] { component->OnLayoutRebuild(phase); });
        }
    }
}

FrameTaskId Engine::StartTask(Behaviour& owner, std::unique_ptr<FrameTask> task)
{
    if (!task) {
        return {};
    }
    if (!owner.enabledState) {
        Log::Error(fmt::format("A frame task cannot start on an inactive component ({})", Describe(owner)));
        return {};
    }
    auto running = std::make_unique<RunningTask>();
    running->id = FrameTaskId{nextTaskId++};
    running->owner = Ref<Behaviour>(&owner);
    running->task = std::move(task);
    FrameTaskId id = running->id;
    // The task lives on the heap, so this reference holds even when its first step starts further
    // tasks and the vector grows.
    RunningTask& started = *running;
    tasks.push_back(std::move(running));
    // The task runs up to its first wait right here, before the caller gets the id. One that ends
    // at once is marked and swept out by the next task phase.
    if (!AdvanceTask(started)) {
        started.stopped = true;
    }
    RequestFrame();
    return id;
}

// Runs the task to its next wait and returns whether it goes on. A standard exception is logged
// and ends the task; the owner is looked up again because the step may have destroyed it.
bool Engine::AdvanceTask(RunningTask& running)
{
    bool more = false;
    try {
        more = running.task->MoveNext();
    } catch (const std::exception& error) {
        Behaviour* owner = running.owner.Get();
        Log::Error(fmt::format("{} ({}, frame task)", error.what(), owner ? Describe(*owner) : "a destroyed component"));
        return false;
    }
    if (!more) {
        return false;
    }
    const WaitInstruction* wait = running.task->Current();
    // The wait is copied and all three starting points are noted, whichever kind it is; a task
    // that names no wait goes on in the next frame.
    running.wait = wait ? *wait : WaitInstruction::NextFrame();
    running.startTime = time.time;
    running.startRealTime = time.realTime;
    running.startFrame = time.frameCount;
    return true;
}

bool Engine::WaitIsOver(const RunningTask& running, bool endOfFrame) const
{
    const WaitInstruction& wait = running.wait;
    switch (wait.kind) {
    case WaitInstruction::Kind::NextFrame:
        // A task that began waiting in frame 5 is not advanced by the task phase of frame 5, but
        // by that of frame 6.
        return !endOfFrame && time.frameCount > running.startFrame;
    case WaitInstruction::Kind::EndOfFrame:
        return endOfFrame;
    case WaitInstruction::Kind::Seconds:
        return !endOfFrame && time.time - running.startTime >= wait.seconds;
    case WaitInstruction::Kind::RealSeconds:
        return !endOfFrame && time.realTime - running.startRealTime >= wait.seconds;
    case WaitInstruction::Kind::Until:
        // A missing condition counts as met.
        return !endOfFrame && (!wait.condition || wait.condition());
    }
    return false;
}

void Engine::RunTaskPhase(bool endOfFrame)
{
    // Tasks started during this phase are added to the list but not to the snapshot, so they are
    // not advanced a second time in it. The pointers stay good because entries are erased only
    // after the loop.
    std::vector<RunningTask*> snapshot;
    for (auto& running : tasks) {
        snapshot.push_back(running.get());
    }
    for (RunningTask* running : snapshot) {
        // A task earlier in the snapshot may have stopped this one.
        if (running->stopped) {
            continue;
        }
        Behaviour* owner = running->owner.Get();
        if (!owner || !owner->enabledState) {
            running->stopped = true;
            continue;
        }
        if (WaitIsOver(*running, endOfFrame) && !AdvanceTask(*running)) {
            running->stopped = true;
        }
    }
    std::erase_if(tasks, [](const std::unique_ptr<RunningTask>& running) { return running->stopped; });
}

// Marks the task and leaves it in the list, so a task may stop itself or others while a phase is
// running; RunTaskPhase removes it later.
void Engine::StopTask(FrameTaskId id)
{
    for (auto& running : tasks) {
        if (running->id == id) {
            running->stopped = true;
        }
    }
}

void Engine::StopTasksOf(const Behaviour& owner)
{
    for (auto& running : tasks) {
        if (running->owner.Get() == &owner) {
            running->stopped = true;
        }
    }
}

// Stopped tasks can linger in the list until the next phase, so they are not counted.
std::size_t Engine::RunningTaskCount() const
{
    return static_cast<std::size_t>(
        std::count_if(tasks.begin(), tasks.end(), [](const std::unique_ptr<RunningTask>& running) { return !running->stopped; }));
}

}  // namespace Platform
