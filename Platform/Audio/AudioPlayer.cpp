// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/Audio/AudioPlayer.h"

#include "Platform/Core/Log.h"
#include "Platform/Core/TypeRegistry.h"
#include "Platform/Resources/Resources.h"

#include <algorithm>

namespace Platform {

// Plays one resource sound through whichever backend is current and remembers its voice, where 0
// means none. Play stops the old voice first, so a player has at most one, and disabling the
// object stops it too.
void AudioPlayer::Describe(FieldList<AudioPlayer>& fields)
{
    fields.Field("clip", &AudioPlayer::clip)
        .Field("volume", &AudioPlayer::volume)
        .Field("loop", &AudioPlayer::loop)
        .Field("playOnEnable", &AudioPlayer::playOnEnable)
        .Operation("Play", &AudioPlayer::Play)
        .Operation("Stop", &AudioPlayer::Stop);
}

void AudioPlayer::Play()
{
    Stop();
    std::optional<std::filesystem::path> file;
    // An .ogg file wins when both exist.
    for (const char* extension : {".ogg", ".wav"}) {
        if (!file) {
            file = Resources::FindFile(clip + extension);
        }
    }
    if (!file) {
        Log::Error("The sound " + clip + " is not in the resources");
        return;
    }
    // The volume is limited only on its way to the backend; the field keeps the value as set.
    voice = AudioBackend::Current().Play(*file, std::clamp(volume, 0.0f, 1.0f), loop);
}

void AudioPlayer::Stop()
{
    if (voice) {
        AudioBackend::Current().Stop(voice);
        voice = 0;
    }
}

// The voice stays set after a sound runs out, so the backend has to be asked.
bool AudioPlayer::IsPlaying() const { return voice && AudioBackend::Current().IsPlaying(voice); }

void AudioPlayer::SetVolume(float value)
{
    volume = value;
    if (voice) {
        AudioBackend::Current().SetVolume(voice, std::clamp(volume, 0.0f, 1.0f));
    }
}

void AudioPlayer::OnEnabled()
{
    if (playOnEnable) {
        Play();
    }
}

void AudioPlayer::OnDisabled() { Stop(); }

}  // namespace Platform

STORY_COMPONENT(Platform::AudioPlayer, "AudioPlayer")
