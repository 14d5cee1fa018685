// SPDX-License-Identifier: GPL-3.0-or-later
#include "Scripts/Shared/Audio/AudioObjectConfig.h"

#include "Platform/Core/TypeRegistry.h"

namespace Shared::Audio {

// Adds the sound's kind and level to the fields of the pool record; a new record starts as SFX at
// volume 1.0.
void AudioObjectConfig::Describe(Platform::FieldList<AudioObjectConfig>& fields)
{
    fields.Inherit<Shared::Pooling::PoolObjectConfig>()
        .Field("audioType", &AudioObjectConfig::audioType)
        .Field("volume", &AudioObjectConfig::volume);
}

}  // namespace Shared::Audio

STORY_RECORD(Shared::Audio::AudioObjectConfig, "AudioObjectConfig")
