// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/Core/FieldList.h"

#include <string>
#include <vector>

namespace Platform {

class SceneObject;

// One key of a track: the value at a moment of the clip (seconds).
struct AnimationKey {
    float time = 0.0f;
    float value = 0.0f;
};

enum class Easing { Linear, EaseIn, EaseOut, EaseInOut };

template <>
struct EnumNames<Easing> {
    static constexpr std::array<std::pair<std::string_view, Easing>, 4> names{
        {{"Linear", Easing::Linear}, {"EaseIn", Easing::EaseIn}, {"EaseOut", Easing::EaseOut}, {"EaseInOut", Easing::EaseInOut}}};
};

// Keys are written [time, value].
template <>
struct FieldCodec<AnimationKey> {
    static void Read(AnimationKey& out, const Json& value, LoadContext& context);
};

// One animated number of an object of the clip's tree. `property` is
// "positionX", "positionY", "scale" (both axes), "scaleX", "scaleY",
// "rotation", or "<Component>.<property>" for a number a component registers
// ("GroupOpacity.alpha"). `target` is the object's path from the animated
// object ("" for itself).
class AnimationTrack : public Record {
public:
    std::string target;
    std::string property;
    std::vector<AnimationKey> keys;
    Easing easing = Easing::Linear;

    float Evaluate(float time) const;
    // Sets the value at `time` on the track's object under `root`; false when
    // the object or the property is not there.
    bool Apply(SceneObject& root, float time) const;

    static void Describe(FieldList<AnimationTrack>& fields);
};

// At `time`, calls the public operation `operation` (with `argument`) of the
// first component of the target object that has one.
class AnimationEvent : public Record {
public:
    float time = 0.0f;
    std::string target;
    std::string operation;
    std::string argument;

    static void Describe(FieldList<AnimationEvent>& fields);
};

class AnimationClip : public Record {
public:
    float length = 0.0f;
    bool loop = false;
    std::vector<AnimationTrack> tracks;
    std::vector<AnimationEvent> events;

    static void Describe(FieldList<AnimationClip>& fields);
};

}  // namespace Platform
