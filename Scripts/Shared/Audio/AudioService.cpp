// SPDX-License-Identifier: GPL-3.0-or-later
#include "Scripts/Shared/Audio/AudioService.h"

#include "Platform/Audio/AudioPlayer.h"
#include "Platform/Core/Engine.h"
#include "Platform/Core/Fault.h"
#include "Platform/Core/TypeRegistry.h"
#include "Scripts/Shared/Audio/AudioObjectConfig.h"
#include "Scripts/Shared/DependencyInjection/InstanceLocator.h"
#include "Scripts/Shared/Events/EventDispatcher.h"
#include "Scripts/Shared/Persistence/DatabaseService.h"
#include "Scripts/Shared/Pooling/PoolFactory.h"

#include <algorithm>

namespace Shared::Audio {

using Platform::Ref;
using Platform::SceneObject;
using Shared::DependencyInjection::InstanceLocator;
using Shared::Events::EventDispatcher;
using Shared::Persistence::DatabaseService;
using Shared::Persistence::OnDatabaseLoadedEvent;

namespace {
// Looked up at each use instead of being held, so callers check the result for null before using
// it.
Ref<Shared::Pooling::PoolFactory> poolFactory() { return InstanceLocator::Get<Shared::Pooling::PoolFactory>(); }
Ref<DatabaseService> databaseService() { return InstanceLocator::Get<DatabaseService>(); }

// A sound's own level, read from its pool record. The cast gives null when the record is missing
// or is not a sound's, and the level is then 1.0, which leaves the kind's level unchanged.
float RecordVolume(const std::string& audioId)
{
    auto factory = poolFactory();
    STORY_FAIL_NULL_V(factory, 1.0f);
    auto config = std::dynamic_pointer_cast<AudioObjectConfig>(factory->GetPoolObjectConfig(audioId));
    return config ? config->GetVolume() : 1.0f;
}
}  // namespace

void AudioService::OnCreated()
{
    InstanceLocator::Bind<AudioService>(this);
    bgms.clear();
    sfxs.clear();
    // The database may be made after this service: then its loaded event comes later.
    auto database = databaseService();
    // A database that is already loaded is read here, since its loaded event may have gone out
    // before this service could subscribe.
    if (database && database->IsLoaded()) {
        LoadVolumes();
    } else {
        EventDispatcher<OnDatabaseLoadedEvent>::Subscribe(this, &AudioService::OnDatabaseLoaded);
    }
}

// There may be no subscription left by now: OnCreated makes none when the database is already
// loaded, and OnDatabaseLoaded drops it after a successful load.
void AudioService::OnDestroyed() { EventDispatcher<OnDatabaseLoadedEvent>::Unsubscribe(this, &AudioService::OnDatabaseLoaded); }

void AudioService::OnDatabaseLoaded(const OnDatabaseLoadedEvent& event)
{
    // A false value keeps the subscription, so a later successful load still brings in the levels.
    if (event.Value) {
        LoadVolumes();
        EventDispatcher<OnDatabaseLoadedEvent>::Unsubscribe(this, &AudioService::OnDatabaseLoaded);
    }
}

void AudioService::LoadVolumes()
{
    auto database = databaseService();
    STORY_FAIL_NULL(database);
    currentBGMSVolume = database->Get<float>(DATABASE_BGMS_VOLUME_KEY, 1.0f);
    // The field already holds this value, so the handler sees no change to save; it is called to
    // bring players that have already started to the loaded level.
    OnBGMSVolumeChanged(currentBGMSVolume);
    currentSFXSVolume = database->Get<float>(DATABASE_SFXS_VOLUME_KEY, 1.0f);
    OnSFXSVolumeChanged(currentSFXSVolume);
}

void AudioService::OnBGMSVolumeChanged(float value)
{
    // A change is saved at once: the desktop is not paused before it is closed, and a crash sends nothing.
    const bool changed = value != currentBGMSVolume;
    // Must follow the comparison above: assigned first, the field would equal the value and a new
    // level would not count as changed.
    currentBGMSVolume = value;
    if (auto database = databaseService(); STORY_PRESENT(database)) {
        database->Set(DATABASE_BGMS_VOLUME_KEY, currentBGMSVolume, true, true, changed);
    }
    for (auto& player : bgms) {
        if (player) {
            // With a level of 0.5, a share of 0.4 and a record volume of 0.8, the player is set to
            // 0.8 * (0.5 * 0.4) = 0.16.
            ChangeAudioVolumePredicate(*player, currentBGMSVolume * musicShare);
        }
    }
}

// The share is kept apart from the stored level, so setting it back to 1.0 restores the music
// exactly. Music started while the share is lowered takes it too, because TriggerBGM multiplies by
// it.
void AudioService::SetMusicShare(float share)
{
    musicShare = share;
    for (auto& player : bgms) {
        if (player) {
            ChangeAudioVolumePredicate(*player, currentBGMSVolume * musicShare);
        }
    }
}

void AudioService::OnSFXSVolumeChanged(float value)
{
    // A change is saved at once: the desktop is not paused before it is closed, and a crash sends nothing.
    const bool changed = value != currentSFXSVolume;
    currentSFXSVolume = value;
    if (auto database = databaseService(); STORY_PRESENT(database)) {
        database->Set(DATABASE_SFXS_VOLUME_KEY, currentSFXSVolume, true, true, changed);
    }
    for (auto& player : sfxs) {
        if (player) {
            // Effects take no music share, so lowering the music leaves them at their own level.
            ChangeAudioVolumePredicate(*player, currentSFXSVolume);
        }
    }
}

// Relies on a player's object name being its sound id, because that name is what finds the record
// volume.
void AudioService::ChangeAudioVolumePredicate(SceneObject& player, float currentVolume)
{
    if (auto* audio = player.GetComponent<Platform::AudioPlayer>()) {
        audio->SetVolume(RecordVolume(player.Name()) * currentVolume);
    }
}

// Takes a player from the pool and lists it in `into`, where OnFrame later finds it for recycling.
// Without a factory or a pooled player it returns null and lists nothing.
SceneObject* AudioService::Start(const std::string& audioId, float level, std::vector<Ref<SceneObject>>& into)
{
    auto factory = poolFactory();
    STORY_FAIL_NULL_V(factory, nullptr);
    SceneObject* player = factory->GetPooled(audioId, true, nullptr);
    if (!player) {
        return nullptr;
    }
    into.emplace_back(player);
    if (auto* audio = player->GetComponent<Platform::AudioPlayer>()) {
        // Set on every start and before Play, because the level may have changed since this pooled
        // player was last used.
        audio->SetVolume(RecordVolume(audioId) * level);
        audio->Play();
    }
    RequestSweep();
    return player;
}

// Every round takes a player of its own, so an amount of 3 starts three at once; zero or less
// plays nothing.
void AudioService::TriggerSFX(const std::string& audioId, int amount)
{
    for (int i = 0; i < amount; ++i) {
        Start(audioId, currentSFXSVolume, sfxs);
    }
}

// Music already listed under this id is reused: it is left untouched, or stopped and played again
// when a restart is asked for. For an id not in the list, all listed music is stopped and a new
// player is started. Other ids are stopped in every case.
void AudioService::TriggerBGM(const std::string& audioId, bool restartBGMIfPlaying)
{
    auto found = std::find_if(bgms.begin(), bgms.end(), [&](const Ref<SceneObject>& player) {
        return player && player->Name() == audioId;
    });
    if (found != bgms.end()) {
        Ref<SceneObject> same = *found;
        if (!restartBGMIfPlaying) {
            for (auto& player : bgms) {
                if (player && player->Name() != audioId) {
                    StopAudio(*player);
                }
            }
            return;
        }
        // The reused player is stopped along with the others, so the Play below begins from a
        // stopped player.
        for (auto& player : bgms) {
            if (player) {
                StopAudio(*player);
            }
        }
        if (auto* audio = same->GetComponent<Platform::AudioPlayer>()) {
            audio->Play();
        }
        return;
    }
    // Stopping does not shorten the list: the old players stay in it beside the new one until
    // OnFrame sweeps them out.
    for (auto& player : bgms) {
        if (player) {
            StopAudio(*player);
        }
    }
    Start(audioId, currentBGMSVolume * musicShare, bgms);
}

void AudioService::StopSFX(const std::string& audioId, bool all) { StopAudios(sfxs, audioId, all); }
void AudioService::StopBGM(const std::string& audioId, bool all) { StopAudios(bgms, audioId, all); }
void AudioService::StopAudios(bool music, const std::string& audioId, bool all) { StopAudios(music ? bgms : sfxs, audioId, all); }

// An empty id stops the whole list, whatever `all` says. With a list of A, B, A and the id A,
// `all` stops both A players; without it the loop returns after the first, which is the oldest.
void AudioService::StopAudios(std::vector<Ref<SceneObject>>& audios, const std::string& audioId, bool all)
{
    for (auto& player : audios) {
        if (!player) {
            continue;  // destroyed elsewhere
        }
        if (audioId.empty() || player->Name() == audioId) {
            StopAudio(*player);
            if (!audioId.empty() && !all) {
                return;
            }
        }
    }
}

// Ends the playback alone; leaving the list and returning to the pool happen in
// AudioRecyclePredicate.
void AudioService::StopAudio(SceneObject& player)
{
    if (auto* audio = player.GetComponent<Platform::AudioPlayer>()) {
        audio->Stop();
    }
}

// True tells OnFrame to drop the entry. A destroyed player has nothing to give back, while one
// that has finished, or has no AudioPlayer, is first made inactive to free it for the pool.
bool AudioService::AudioRecyclePredicate(const Ref<SceneObject>& player)
{
    if (!player) {
        return true;
    }
    auto* audio = player->GetComponent<Platform::AudioPlayer>();
    if (audio && audio->IsPlaying()) {
        return false;
    }
    player->SetActive(false);
    return true;
}

void AudioService::OnFrame()
{
    std::erase_if(bgms, [this](const Ref<SceneObject>& player) { return AudioRecyclePredicate(player); });
    std::erase_if(sfxs, [this](const Ref<SceneObject>& player) { return AudioRecyclePredicate(player); });
    // Asked after the sweep, so players that have just been recycled do not keep frames coming.
    RequestSweep();
}

void AudioService::RequestSweep()
{
    // Frames keep coming while a sound will end by itself; a looping music
    // alone lets the game go idle.
    auto ends = [](const Ref<SceneObject>& player) {
        auto* audio = player ? player->GetComponent<Platform::AudioPlayer>() : nullptr;
        // A stopped looping player counts as well, since a sweep still has to recycle it, and so
        // does a destroyed one, whose entry must be removed.
        return !audio || !audio->Loop() || !audio->IsPlaying();
    };
    if (std::any_of(sfxs.begin(), sfxs.end(), ends) || std::any_of(bgms.begin(), bgms.end(), ends)) {
        if (Owner().IsLive()) {
            GetEngine().RequestFrame();
        }
    }
}

}  // namespace Shared::Audio

STORY_COMPONENT(Shared::Audio::AudioService, "AudioService")
