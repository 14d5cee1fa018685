// SPDX-License-Identifier: GPL-3.0-or-later
#include "Scripts/Shared/Audio/AudioViews.h"

#include "Platform/Core/Fault.h"
#include "Platform/Core/SceneObject.h"
#include "Platform/Core/TypeRegistry.h"
#include "Platform/Ui/Button.h"
#include "Platform/Ui/Toggle.h"
#include "Scripts/Shared/Audio/AudioService.h"
#include "Scripts/Shared/DependencyInjection/InstanceLocator.h"

namespace Shared::Audio {

namespace {
// Fetched when an event arrives, not when a view is created, so a view may exist before the
// service does.
Platform::Ref<AudioService> audioService() { return Shared::DependencyInjection::InstanceLocator::Get<AudioService>(); }
}  // namespace

void TriggerAudioOnEnableView::Describe(Platform::FieldList<TriggerAudioOnEnableView>& fields)
{
    fields.Field("audioId", &TriggerAudioOnEnableView::audioId).Field("audioType", &TriggerAudioOnEnableView::audioType);
}

void TriggerAudioOnEnableView::OnEnabled()
{
    // A view with no id does nothing, and returns before the service is even looked up.
    if (audioId.empty()) {
        return;
    }
    auto service = audioService();
    STORY_FAIL_NULL(service);
    if (audioType == AudioType::SFX) {
        service->TriggerSFX(audioId, 1);
    } else {
        // False leaves this music alone if it is already listed, though TriggerBGM still stops any
        // other music.
        service->TriggerBGM(audioId, false);
    }
}

void StopAudioOnDisableView::Describe(Platform::FieldList<StopAudioOnDisableView>& fields)
{
    fields.Field("audioId", &StopAudioOnDisableView::audioId)
        .Field("audioType", &StopAudioOnDisableView::audioType)
        .Field("all", &StopAudioOnDisableView::all);
}

void StopAudioOnDisableView::OnDisabled()
{
    // Without this return an empty id would reach StopAudios, which takes it to mean every sound
    // of that kind.
    if (audioId.empty()) {
        return;
    }
    auto service = audioService();
    STORY_FAIL_NULL(service);
    // The kind becomes a flag that picks the list: BGM searches the music players, SFX the
    // effects.
    service->StopAudios(audioType == AudioType::BGM, audioId, all);
}

void TriggerAudioOnAnimationFrameView::TriggerSFX(const std::string& audioId)
{
    // The service is looked up first, but an empty id ends the condition before its presence is
    // checked.
    if (auto service = audioService(); !audioId.empty() && STORY_PRESENT(service)) {
        service->TriggerSFX(audioId, 1);
    }
}

void TriggerAudioOnAnimationFrameView::TriggerBGM(const std::string& audioId)
{
    if (auto service = audioService(); !audioId.empty() && STORY_PRESENT(service)) {
        service->TriggerBGM(audioId, false);
    }
}

void TriggerAudioOnAnimationFrameView::Describe(Platform::FieldList<TriggerAudioOnAnimationFrameView>& fields)
{
    // Registered as operations under these names. The view declares no fields, because the sound
    // id arrives as the argument of each call.
    fields.Operation("TriggerSFX", &TriggerAudioOnAnimationFrameView::TriggerSFX)
        .Operation("TriggerBGM", &TriggerAudioOnAnimationFrameView::TriggerBGM);
}

void StopAudioOnAnimationFrameView::StopSFX(const std::string& audioId)
{
    // The test for an empty id guards the other effects: StopAudios would stop them all for it.
    if (auto service = audioService(); !audioId.empty() && STORY_PRESENT(service)) {
        // The first flag picks the effects list; the last one stops every listed player of the id,
        // not just the oldest.
        service->StopAudios(false, audioId, true);
    }
}

void StopAudioOnAnimationFrameView::StopBGM(const std::string& audioId)
{
    if (auto service = audioService(); !audioId.empty() && STORY_PRESENT(service)) {
        // True as the first argument picks the music list; an empty id is held back here for the
        // same reason as in StopSFX.
        service->StopAudios(true, audioId, true);
    }
}

void StopAudioOnAnimationFrameView::Describe(Platform::FieldList<StopAudioOnAnimationFrameView>& fields)
{
    fields.Operation("StopSFX", &StopAudioOnAnimationFrameView::StopSFX).Operation("StopBGM", &StopAudioOnAnimationFrameView::StopBGM);
}

void TriggerAudioOnClickView::Describe(Platform::FieldList<TriggerAudioOnClickView>& fields)
{
    fields.Field("audioId", &TriggerAudioOnClickView::audioId);
}

void TriggerAudioOnClickView::OnCreated()
{
    // Looks on its own object alone; without a Button there nothing is bound and the view stays
    // silent.
    if (auto* button = Owner().GetComponent<Platform::Button>()) {
        // The handler captures the view itself, so it reads the id and finds the service at the
        // time of the click.
        button->onClick.Bind(this, [this] {
            if (auto service = audioService(); STORY_PRESENT(service)) {
                service->TriggerSFX(audioId, 1);
            }
        });
    }
}

void TriggerAudioOnToggleView::Describe(Platform::FieldList<TriggerAudioOnToggleView>& fields)
{
    fields.Field("audioId", &TriggerAudioOnToggleView::audioId);
}

void TriggerAudioOnToggleView::OnCreated()
{
    if (auto* toggle = Owner().GetComponent<Platform::Toggle>()) {
        toggle->onValueChanged.Bind(this, [this](bool on) {
            // The handler is called for both directions of the toggle. Testing `on` before the
            // service's presence lets a switch to off end quietly.
            if (auto service = audioService(); on && STORY_PRESENT(service)) {
                service->TriggerSFX(audioId, 1);
            }
        });
    }
}

}  // namespace Shared::Audio

STORY_COMPONENT(Shared::Audio::TriggerAudioOnClickView, "TriggerAudioOnClickView")
STORY_COMPONENT(Shared::Audio::TriggerAudioOnToggleView, "TriggerAudioOnToggleView")
STORY_COMPONENT(Shared::Audio::TriggerAudioOnEnableView, "TriggerAudioOnEnableView")
STORY_COMPONENT(Shared::Audio::StopAudioOnDisableView, "StopAudioOnDisableView")
STORY_COMPONENT(Shared::Audio::TriggerAudioOnAnimationFrameView, "TriggerAudioOnAnimationFrameView")
STORY_COMPONENT(Shared::Audio::StopAudioOnAnimationFrameView, "StopAudioOnAnimationFrameView")
