// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/Animation/AnimationClip.h"
#include "Platform/Core/Behaviour.h"

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Platform {

// A named state that plays a clip (or holds still without one).
struct AnimationState {
    std::string name;
    std::shared_ptr<AnimationClip> clip;
    static void Describe(FieldList<AnimationState>& fields);
};

// Switches to `to` when `trigger` is set while in `from` ("*": any state,
// the state itself included, so a re-sent trigger replays its clip).
struct AnimationTransition {
    std::string from = "*";
    std::string trigger;
    std::string to;
    static void Describe(FieldList<AnimationTransition>& fields);
};

// Plays the clips of its states on its object's tree. Triggers are names
// (or their NameId) that stay set until a transition takes them; they are
// looked at in each frame's update. Enabling the object starts again from
// the first state with every trigger cleared. Animation events call public
// operations of the tree's components at their moment of a clip.
class AnimationController : public Behaviour {
public:
    void SetTrigger(std::int32_t id);
    void SetTrigger(const std::string& name);
    void ResetTrigger(std::int32_t id);
    void ResetTrigger(const std::string& name);
    bool IsTriggerSet(std::int32_t id) const { return triggers.count(id) != 0; }

    const std::string& CurrentState() const;
    float StateTime() const { return time; }
    bool IsPlaying() const;

    static void Describe(FieldList<AnimationController>& fields);

protected:
    void OnEnabled() override;
    void OnFrame() override;

private:
    void Enter(std::size_t state);
    void Advance(float delta);
    bool TakeTransition();

    std::vector<AnimationState> states;
    std::vector<AnimationTransition> transitions;
    std::set<std::int32_t> triggers;
    std::size_t current = 0;
    float time = 0.0f;
    bool justEntered = false;  // events at the clip's very start are still due
};

}  // namespace Platform
