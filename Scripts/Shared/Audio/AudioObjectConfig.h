// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Scripts/Shared/Audio/AudioType.h"
#include "Scripts/Shared/Pooling/PoolObjectConfig.h"

namespace Shared::Audio {

// A pool record for a sound: its id is the sound id, its template the
// player; `volume` is the sound's own level, multiplied with its kind's.
class AudioObjectConfig : public Shared::Pooling::PoolObjectConfig {
public:
    AudioType GetAudioType() const { return audioType; }
    float GetVolume() const { return volume; }

    static void Describe(Platform::FieldList<AudioObjectConfig>& fields);

private:
    AudioType audioType = AudioType::SFX;
    float volume = 1.0f;
};

}  // namespace Shared::Audio
