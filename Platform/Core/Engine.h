// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/Core/Behaviour.h"
#include "Platform/Core/Clock.h"
#include "Platform/Core/FrameTask.h"
#include "Platform/Core/SceneObject.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Platform {

// Time facts of the running frame.
struct FrameTime {
    double unscaledDeltaTime = 0.0;  // real seconds since the previous frame
    double deltaTime = 0.0;          // the same, times timeScale
    double time = 0.0;               // game seconds since the first frame
    double realTime = 0.0;           // real seconds since the first frame
    double timeScale = 1.0;
    long long frameCount = 0;
    int targetFrameRate = 60;
};

// Where the platform layers (input, layout, drawing) hook into a frame.
enum class FrameHook { BeforeUpdate, Layout, Render };

// The scene and its frame loop. One engine is "current" at a time: the
// one made last and still alive.
//
// Life-cycle order, the one place it is written down:
//
//  Creation. When a tree of objects enters the scene (CreateObject, a copy
//  of a template, a component added to a live object):
//   1. OnCreated for every component of the tree, parents before children,
//      components in order, whether the objects are active or not;
//   2. then OnEnabled for every enabled component of the objects that are
//      active in the hierarchy, in the same order.
//  An object created inactive gets OnCreated only; OnEnabled follows when
//  it (and every ancestor) becomes active.
//
//  Activation. SetActive, SetEnabled and re-parenting that change whether
//  a component is live call OnEnabled or OnDisabled on exactly the
//  components whose state changes, parents before children. Deactivating an
//  ancestor disables its whole active subtree. Disabling stops the frame
//  tasks of the components it disables.
//
//  A frame (Step):
//   1. the clock: unscaled and scaled delta (the first frame's runs from
//      the engine's making), frame count;
//   2. BeforeUpdate hooks (input reaches the widgets here);
//   3. OnFirstFrame for every live component that has not had it yet (one
//      enabled while this step runs gets it in the next frame);
//   4. OnFrame for every live component that has had its first frame;
//   5. frame tasks whose wait is over are advanced;
//   6. OnAfterFrame for the same components as in 4;
//   7. Layout hooks (rectangle-size-changed and layout rebuild moments);
//   8. tasks waiting for the end of the frame are advanced;
//   9. deferred destruction (below);
//  10. Render hooks.
//
//  Destruction. Destroy(object) marks the object and its subtree at once
//  (IsDestroyRequested) and takes effect at step 9 of the frame, or at the
//  next Step when called between frames: if the object is active in the
//  hierarchy its live components get OnDisabled (parents first), then every
//  created component of the subtree gets OnDestroyed (parents first), then
//  the objects are freed and every handle to them reads null.
//
//  App moments. SendAppPaused and SendAppQuit reach the live components,
//  parents first. The engine's destructor destroys every object as above.
class Engine {
public:
    explicit Engine(Clock* clock = nullptr);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static bool HasCurrent();

    // Objects.
    SceneObject* CreateObject(std::string name, SceneObject* parent = nullptr);
    // Puts a detached tree into the scene under `parent` (null: a root) and
    // runs its creation moments. With keepWorldPlacement the tree's own
    // placement is taken as its world placement.
    SceneObject* Adopt(std::unique_ptr<SceneObject> tree, SceneObject* parent, bool keepWorldPlacement = false);
    void Destroy(SceneObject* object);
    const std::vector<std::unique_ptr<SceneObject>>& Roots() const { return roots; }
    // A live object by its path from a root ("Root/Child/Grandchild").
    SceneObject* Find(const std::string& path) const;
    // How many objects have entered this scene so far (for measurements).
    long long ObjectsMade() const { return objectsMade; }
    // Counters that only grow: objects marked with SetWatchDeactivation that
    // left the active hierarchy, and destructions asked for. Whoever keeps
    // facts about objects knows from them when to look again.
    unsigned long long WatchedDeactivations() const { return watchedDeactivations; }
    unsigned long long DestroyRequests() const { return destroyRequests; }

    // The frame loop.
    void Step();
    const FrameTime& Time() const { return time; }
    // The clock's reading now (seconds; Time() holds the frame's start).
    double Now() const { return clock->Now(); }
    void SetTimeScale(double scale) { time.timeScale = scale; }
    void SetTargetFrameRate(int rate) { time.targetFrameRate = rate; }
    bool InFrame() const { return inFrame; }
    // Asks for another frame soon (animations, moving scroll views, sounds).
    void RequestFrame() { frameRequested = true; }
    // Whether the loop should run another frame rather than wait for input.
    bool NeedsFrame() const;
    // Seconds until a timed wait ends (for the idle loop), or a negative number.
    double SecondsUntilNextTimedTask() const;

    int AddFrameHook(FrameHook where, std::function<void()> hook);
    void RemoveFrameHook(int id);

    // App moments.
    void SendAppPaused(bool paused);
    void SendAppQuit();
    // Rectangle moments, sent by the layout layer for one object.
    void SendRectSizeChanged(SceneObject& object);
    void SendLayoutRebuild(SceneObject& object, LayoutPhase phase);

    // Frame tasks (Behaviour::StartTask forwards here).
    FrameTaskId StartTask(Behaviour& owner, std::unique_ptr<FrameTask> task);
    void StopTask(FrameTaskId id);
    void StopTasksOf(const Behaviour& owner);
    std::size_t RunningTaskCount() const;

private:
    friend class SceneObject;
    friend class Behaviour;

    struct RunningTask {
        FrameTaskId id;
        bool stopped = false;
        Ref<Behaviour> owner;
        std::unique_ptr<FrameTask> task;
        WaitInstruction wait;
        double startTime = 0.0;
        double startRealTime = 0.0;
        long long startFrame = 0;
    };

    void MakeLive(SceneObject& object);
    void RunCreation(SceneObject& root);
    void RunCreation(Behaviour& component);
    void RefreshActivation(SceneObject& object);
    void RefreshComponent(Behaviour& component);
    void Enable(Behaviour& component);
    void Disable(Behaviour& component);
    void ProcessDestruction();
    void DestroyNow(SceneObject& object);
    bool AdvanceTask(RunningTask& running);
    bool WaitIsOver(const RunningTask& running, bool endOfFrame) const;
    void RunTaskPhase(bool endOfFrame);
    void RunHooks(FrameHook where);
    template <class F>
    void Guard(Behaviour& component, const char* moment, F&& call);
    // Live components were enabled, disabled or moved: the frame's list is gathered again.
    void NoteLiveChange()
    {
        ++liveChanges;
        liveChanged = true;
    }
    // With forFrames, only those that have per-frame work or may have.
    std::vector<Ref<Behaviour>> LiveComponents(bool forFrames = false) const;

    Clock* clock;
    SystemClock systemClock;
    FrameTime time;
    double lastNow = 0.0;
    bool inFrame = false;
    bool frameRequested = true;
    bool tearingDown = false;
    std::vector<std::unique_ptr<SceneObject>> roots;
    std::vector<Ref<SceneObject>> destroyQueue;
    std::vector<Ref<Behaviour>> firstFrameQueue;
    std::vector<std::unique_ptr<RunningTask>> tasks;
    unsigned long long nextTaskId = 1;
    struct Hook {
        int id;
        FrameHook where;
        std::function<void()> call;
    };
    std::vector<Hook> hooks;
    int nextHookId = 1;
    Engine* previousCurrent = nullptr;
    long long objectsMade = 0;
    unsigned long long watchedDeactivations = 0;
    unsigned long long destroyRequests = 0;
    std::vector<Ref<Behaviour>> live;
    bool liveChanged = true;
    unsigned long long liveChanges = 0;
};

}  // namespace Platform
