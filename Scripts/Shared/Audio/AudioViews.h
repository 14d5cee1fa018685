// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/Core/Behaviour.h"
#include "Platform/Core/FieldDeclarations.h"
#include "Scripts/Shared/Audio/AudioType.h"

#include <string>

namespace Shared::Audio {

// Plays its sound each time its object is shown: an effect, or the music
// (kept running without a restart when it is already this one).
class TriggerAudioOnEnableView : public Platform::Behaviour {
public:
    static void Describe(Platform::FieldList<TriggerAudioOnEnableView>& fields);

protected:
    void OnEnabled() override;

private:
    std::string audioId;
    AudioType audioType = AudioType::SFX;
};

// Stops its sound (the oldest player of the id, or all of them) when its object is hidden.
class StopAudioOnDisableView : public Platform::Behaviour {
public:
    static void Describe(Platform::FieldList<StopAudioOnDisableView>& fields);

protected:
    void OnDisabled() override;

private:
    std::string audioId;
    AudioType audioType = AudioType::SFX;
    bool all = false;
};

// Animation events call these to play a sound at a moment of a clip.
class TriggerAudioOnAnimationFrameView : public Platform::Behaviour {
public:
    void TriggerSFX(const std::string& audioId);
    void TriggerBGM(const std::string& audioId);
    static void Describe(Platform::FieldList<TriggerAudioOnAnimationFrameView>& fields);
};

// Animation events call these to stop every player of a sound.
class StopAudioOnAnimationFrameView : public Platform::Behaviour {
public:
    void StopSFX(const std::string& audioId);
    void StopBGM(const std::string& audioId);
    static void Describe(Platform::FieldList<StopAudioOnAnimationFrameView>& fields);
};

}  // namespace Shared::Audio

namespace Shared::Audio {

// Plays its effect on every click of the button on its own object.
class TriggerAudioOnClickView : public Platform::Behaviour {
public:
    static void Describe(Platform::FieldList<TriggerAudioOnClickView>& fields);

protected:
    void OnCreated() override;

private:
    std::string audioId;
};

// Plays its effect when the toggle on its own object switches on; off is silent.
class TriggerAudioOnToggleView : public Platform::Behaviour {
public:
    static void Describe(Platform::FieldList<TriggerAudioOnToggleView>& fields);

protected:
    void OnCreated() override;

private:
    std::string audioId;
};

}  // namespace Shared::Audio
