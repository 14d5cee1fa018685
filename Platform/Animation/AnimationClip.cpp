// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/Animation/AnimationClip.h"

#include "Platform/Core/Behaviour.h"
#include "Platform/Core/SceneObject.h"
#include "Platform/Core/TypeRegistry.h"
#include "Platform/Json/Json.h"

#include <algorithm>
#include <utility>

namespace Platform {

namespace {
// Turns keyframes into numbers and writes them into an object tree. A track looks up its object by
// path under the given root, picks the two keys around the time, blends them through the easing
// curve and stores the result in the local transform or in a component's registered property.
// Tracks keep no playback position: the caller passes the time. Keys are searched from front to
// back, so they must be listed in ascending time.
float Ease(Easing easing, float t)
{
    switch (easing) {
    case Easing::Linear: return t;
    case Easing::EaseIn: return t * t;
    case Easing::EaseOut: return 1.0f - (1.0f - t) * (1.0f - t);
    // The halves meet at 0.5: t = 0.25 gives 0.125 and t = 0.75 gives 0.875.
    case Easing::EaseInOut: return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
    }
    return t;
}
}  // namespace

void FieldCodec<AnimationKey>::Read(AnimationKey& out, const Json& value, LoadContext& context)
{
    if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number()) {
        context.Fail("expected a key [time, value], found " + JsonKind(value));
    }
    out = {value[0].get<float>(), value[1].get<float>()};
}

float AnimationTrack::Evaluate(float time) const
{
    // Apply does not check for this, so a track without keys writes 0 to its property.
    if (keys.empty()) {
        return 0.0f;
    }
    if (time <= keys.front().time) {
        return keys.front().value;
    }
    for (std::size_t i = 1; i < keys.size(); ++i) {
        // The first key at or after the time ends the segment. With keys (0, 10) and (2, 30), time
        // 0.5 gives t = 0.25: 15 when linear, 11.25 with EaseIn. Two keys at the same time make a
        // jump, and the earlier one still counts at that exact moment.
        if (time <= keys[i].time) {
            const AnimationKey& a = keys[i - 1];
            const AnimationKey& b = keys[i];
            float span = b.time - a.time;
            float t = span > 0.0f ? (time - a.time) / span : 1.0f;
            return a.value + (b.value - a.value) * Ease(easing, t);
        }
    }
    return keys.back().value;
}

bool AnimationTrack::Apply(SceneObject& root, float time) const
{
    SceneObject* object = root.Find(target);
    if (!object) {
        return false;
    }
    float value = Evaluate(time);
    // Written only when it changes: a write makes the layout place the object again.
    const Transform& current = std::as_const(*object).Local();
    // Changes go to a copy, so the parts this track does not animate compare equal below.
    Transform local = current;
    if (property == "positionX") {
        local.position.x = value;
    } else if (property == "positionY") {
        local.position.y = value;
    } else if (property == "scale") {
        local.scale.x = local.scale.y = value;
    } else if (property == "scaleX") {
        local.scale.x = value;
    } else if (property == "scaleY") {
        local.scale.y = value;
    } else if (property == "rotation") {
        local.rotation = value;
    } else {
        // Any other name is split at its first dot: "GroupOpacity.alpha" looks for the property
        // "alpha" on a component of type "GroupOpacity". A name without a dot fails.
        auto dot = property.find('.');
        if (dot == std::string::npos) {
            return false;
        }
        std::string typeName = property.substr(0, dot);
        std::string name = property.substr(dot + 1);
        for (auto& component : object->Components()) {
            const TypeInfo* type = component->Type();
            if (type && type->Name() == typeName) {
                if (const PropertyInfo* found = type->FindProperty(name)) {
                    // A finished clip holds its last keys every frame; writing an unchanged
                    // value would ask for another frame and keep the game from going idle.
                    void* address = type->AddressOf(*component);
                    // A property that has no getter cannot be compared, so it is written on every
                    // call.
                    if (!found->get || found->get(address) != value) {
                        found->set(address, value);
                    }
                    // True means the property was found, even if the write was skipped.
                    return true;
                }
            }
        }
        return false;
    }
    if (local.position != current.position || local.scale != current.scale || local.rotation != current.rotation) {
        object->Local() = local;
    }
    return true;
}

void AnimationTrack::Describe(FieldList<AnimationTrack>& fields)
{
    fields.Field("target", &AnimationTrack::target)
        .Field("property", &AnimationTrack::property)
        .Field("keys", &AnimationTrack::keys)
        .Field("easing", &AnimationTrack::easing);
}

void AnimationEvent::Describe(FieldList<AnimationEvent>& fields)
{
    fields.Field("time", &AnimationEvent::time)
        .Field("target", &AnimationEvent::target)
        .Field("operation", &AnimationEvent::operation)
        .Field("argument", &AnimationEvent::argument);
}

void AnimationClip::Describe(FieldList<AnimationClip>& fields)
{
    fields.Field("length", &AnimationClip::length)
        .Field("loop", &AnimationClip::loop)
        .Field("tracks", &AnimationClip::tracks)
        .Field("events", &AnimationClip::events);
}

}  // namespace Platform

STORY_RECORD(Platform::AnimationClip, "AnimationClip")
