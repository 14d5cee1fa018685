// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/Audio/AudioBackend.h"
#include "Platform/Core/Behaviour.h"
#include "Platform/Core/FieldDeclarations.h"

#include <string>

namespace Platform {

// Plays one sound file of the resources ("Sounds/ClickSFX": .ogg or .wav).
class AudioPlayer : public Behaviour {
public:
    // Starts the clip from its beginning (stopping a playing of it first).
    void Play();
    void Stop();
    bool IsPlaying() const;
    float Volume() const { return volume; }
    void SetVolume(float value);
    const std::string& Clip() const { return clip; }
    bool Loop() const { return loop; }
    AudioBackend::Voice CurrentVoice() const { return voice; }

    static void Describe(FieldList<AudioPlayer>& fields);

protected:
    void OnEnabled() override;
    void OnDisabled() override;

private:
    std::string clip;
    float volume = 1.0f;
    bool loop = false;
    bool playOnEnable = false;
    AudioBackend::Voice voice = 0;
};

}  // namespace Platform
