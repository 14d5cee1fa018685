// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/Animation/AnimationController.h"

#include "Platform/Core/Engine.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/NameId.h"
#include "Platform/Core/SceneObject.h"
#include "Platform/Core/TypeRegistry.h"

#include <fmt/format.h>

#include <cmath>

namespace Platform {

// Runs a state machine whose states play clips on the owner's tree. Triggers gather in a set
// between frames; each frame first lets one transition consume a trigger, then moves the clip's
// time, applies its tracks and fires the events passed on the way. Enabling and transitions both
// go through Enter, which resets the time and marks the state as just entered for Advance. New
// frames are requested only while a clip has more to play, so a finished one lets the game go
// idle.
void AnimationState::Describe(FieldList<AnimationState>& fields)
{
    fields.Field("name", &AnimationState::name).Field("clip", &AnimationState::clip);
}

void AnimationTransition::Describe(FieldList<AnimationTransition>& fields)
{
    fields.Field("from", &AnimationTransition::from).Field("trigger", &AnimationTransition::trigger).Field("to", &AnimationTransition::to);
}

void AnimationController::Describe(FieldList<AnimationController>& fields)
{
    fields.Field("states", &AnimationController::states).Field("transitions", &AnimationController::transitions);
}

// Asks for a frame because OnFrame is where triggers are read, and a finished clip no longer
// requests any. Setting a trigger twice before it is taken counts once.
void AnimationController::SetTrigger(std::int32_t id)
{
    triggers.insert(id);
    if (Owner().IsLive()) {
        GetEngine().RequestFrame();
    }
}

void AnimationController::SetTrigger(const std::string& name) { SetTrigger(NameId(name)); }
void AnimationController::ResetTrigger(std::int32_t id) { triggers.erase(id); }
void AnimationController::ResetTrigger(const std::string& name) { ResetTrigger(NameId(name)); }

const std::string& AnimationController::CurrentState() const
{
    static const std::string none;
    return current < states.size() ? states[current].name : none;
}

// Advance stops a clip that does not loop at exactly its length, which makes this false.
bool AnimationController::IsPlaying() const
{
    if (current >= states.size() || !states[current].clip) {
        return false;
    }
    const AnimationClip& clip = *states[current].clip;
    return clip.loop || time < clip.length;
}

void AnimationController::OnEnabled()
{
    triggers.clear();
    if (!states.empty()) {
        Enter(0);
    }
}

// The index must be valid. The first pose is applied at once, while events at time 0 are left to
// Advance.
void AnimationController::Enter(std::size_t state)
{
    current = state;
    time = 0.0f;
    justEntered = true;
    if (states[current].clip) {
        for (auto& track : states[current].clip->tracks) {
            track.Apply(Owner(), 0.0f);
        }
        GetEngine().RequestFrame();
    }
}

// Takes the first match in list order, at most one state change per call. A trigger that does not
// fit the current state stays set for later.
bool AnimationController::TakeTransition()
{
    for (const AnimationTransition& transition : transitions) {
        std::int32_t id = NameId(transition.trigger);
        if (!triggers.count(id)) {
            continue;
        }
        if (transition.from != "*" && transition.from != CurrentState()) {
            continue;
        }
        for (std::size_t i = 0; i < states.size(); ++i) {
            if (states[i].name == transition.to) {
                triggers.erase(id);
                Enter(i);
                return true;
            }
        }
        Log::Error(fmt::format("The animation of {} has no state \"{}\"", Owner().Path(), transition.to));
        // Dropped so that the error is not logged again in every frame.
        triggers.erase(id);
    }
    return false;
}

void AnimationController::OnFrame()
{
    if (states.empty()) {
        return;
    }
    bool switched = TakeTransition();
    // A state entered in this frame starts at its first frame; later frames move on.
    Advance(switched ? 0.0f : static_cast<float>(GetEngine().Time().deltaTime));
}

void AnimationController::Advance(float delta)
{
    if (current >= states.size() || !states[current].clip) {
        return;
    }
    // Events may switch state or deactivate the object: keep the clip alive and check after each.
    const std::size_t state = current;
    std::shared_ptr<AnimationClip> held = states[state].clip;
    const AnimationClip& clip = *held;
    // With -1, an event at time 0 passes the "later than previous" test on the first advance; with
    // 0 it would be skipped.
    float previous = justEntered ? -1.0f : time;
    justEntered = false;
    float next = time + delta;
    bool wrapped = false;
    // With length 2, going from 1.9 by 0.3 gives 2.2 and wraps to 0.2.
    if (clip.loop && clip.length > 0.0f && next > clip.length) {
        next = std::fmod(next, clip.length);
        wrapped = true;
    } else if (!clip.loop) {
        next = std::min(next, clip.length);
    }
    time = next;
    for (auto& track : clip.tracks) {
        track.Apply(Owner(), time);
    }
    Ref<AnimationController> self(this);
    for (const AnimationEvent& event : clip.events) {
        // Without a wrap, the range excludes the previous time and includes the new one, so no
        // event fires twice. After a wrap from 1.9 to 0.2, events at 1.95 and 0.1 are due but one
        // at 1.0 is not.
        bool due = wrapped ? (event.time > previous || event.time <= time) : (event.time > previous && event.time <= time);
        if (!due) {
            continue;
        }
        SceneObject* target = Owner().Find(event.target);
        bool called = false;
        if (target) {
            for (auto& component : target->Components()) {
                if (InvokeOperation(*component, event.operation, event.argument)) {
                    called = true;
                    break;
                }
            }
        }
        if (!called) {
            Log::Error(fmt::format("Animation event {} found no component with it on {}", event.operation, Owner().Path()));
        }
        // The reference is tested first, since the other checks read members of this object.
        if (!self || current != state || !IsActiveAndEnabled()) {
            return;
        }
    }
    if (IsPlaying()) {
        GetEngine().RequestFrame();
    }
}

}  // namespace Platform

STORY_COMPONENT(Platform::AnimationController, "AnimationController")
