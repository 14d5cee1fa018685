// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/Core/Behaviour.h"
#include "Platform/Core/SceneObject.h"
#include "Scripts/Shared/Persistence/OnDatabaseLoadedEvent.h"

#include <string>
#include <vector>

namespace Shared::Audio {

// Plays music (at most one id at a time) and effects as pooled sound
// players, applies the music and effects levels (kept in the database), and
// gives every player back to the pool at the first frame after it ends.
class AudioService : public Platform::Behaviour {
public:
    static constexpr const char* DATABASE_BGMS_VOLUME_KEY = "BGMS_VOLUME";
    static constexpr const char* DATABASE_SFXS_VOLUME_KEY = "SFXS_VOLUME";

    float CurrentBGMSVolume() const { return currentBGMSVolume; }
    float CurrentSFXSVolume() const { return currentSFXSVolume; }

    void TriggerSFX(const std::string& audioId, int amount);
    void TriggerBGM(const std::string& audioId, bool restartBGMIfPlaying);
    void StopSFX(const std::string& audioId, bool all);
    void StopBGM(const std::string& audioId, bool all);
    void OnBGMSVolumeChanged(float value);
    void OnSFXSVolumeChanged(float value);
    // Lowers the music to a share of its level (1: its full level), as while a voice speaks.
    void SetMusicShare(float share);
    float MusicShare() const { return musicShare; }

    // The players started and not yet recycled, in start order.
    const std::vector<Platform::Ref<Platform::SceneObject>>& Bgms() const { return bgms; }
    const std::vector<Platform::Ref<Platform::SceneObject>>& Sfxs() const { return sfxs; }

    // Shared with the views, which stop through it.
    void StopAudios(bool music, const std::string& audioId, bool all);

protected:
    void OnCreated() override;
    void OnFrame() override;
    void OnDestroyed() override;

private:
    void LoadVolumes();
    void OnDatabaseLoaded(const Shared::Persistence::OnDatabaseLoadedEvent& event);
    void StopAudios(std::vector<Platform::Ref<Platform::SceneObject>>& audios, const std::string& audioId, bool all);
    static void StopAudio(Platform::SceneObject& player);
    void ChangeAudioVolumePredicate(Platform::SceneObject& player, float currentVolume);
    bool AudioRecyclePredicate(const Platform::Ref<Platform::SceneObject>& player);
    void RequestSweep();
    Platform::SceneObject* Start(const std::string& audioId, float level, std::vector<Platform::Ref<Platform::SceneObject>>& into);

    float currentBGMSVolume = 1.0f;
    float currentSFXSVolume = 1.0f;
    float musicShare = 1.0f;
    std::vector<Platform::Ref<Platform::SceneObject>> bgms;
    std::vector<Platform::Ref<Platform::SceneObject>> sfxs;
};

}  // namespace Shared::Audio
