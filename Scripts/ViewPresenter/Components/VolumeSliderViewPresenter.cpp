// SPDX-License-Identifier: GPL-3.0-or-later
#include "Scripts/ViewPresenter/Components/VolumeSliderViewPresenter.h"

#include "Platform/Core/Fault.h"
#include "Platform/Core/TypeRegistry.h"
#include "Platform/Localization/Localization.h"
#include "Scripts/Shared/Audio/AudioService.h"
#include "Scripts/Shared/DependencyInjection/InstanceLocator.h"

#include <cmath>

using Shared::Audio::AudioService;
using Shared::Audio::AudioType;

namespace {
// Links a slider to the music or effects level kept by the audio service. A move goes to the
// service first, and Refresh then reads the level back through CurrentLevel, so the label shows
// what the service holds and not the raw slider value. OnEnabled goes the other way, from the
// service to the slider.
Platform::Ref<AudioService> audioService() { return Shared::DependencyInjection::InstanceLocator::Get<AudioService>(); }
}  // namespace

void VolumeSliderViewPresenter::Describe(Platform::FieldList<VolumeSliderViewPresenter>& fields)
{
    fields.Field("slider", &VolumeSliderViewPresenter::slider)
        .Field("label", &VolumeSliderViewPresenter::label)
        .Field("audioType", &VolumeSliderViewPresenter::audioType)
        .Field("term", &VolumeSliderViewPresenter::term);
}

void VolumeSliderViewPresenter::OnCreated()
{
    Platform::Ref<VolumeSliderViewPresenter> self(this);
    slider->onValueChanged.AddListener([self](float level) {
        if (!self) {
            return;
        }
        // Without a service the change goes nowhere, but the label is still refreshed.
        if (auto service = audioService(); STORY_PRESENT(service)) {
            if (self->audioType == AudioType::BGM) {
                service->OnBGMSVolumeChanged(level);
            } else {
                service->OnSFXSVolumeChanged(level);
            }
        }
        self->Refresh();
    });
    languageListener = Platform::Localization::AddLanguageChangedListener([self] {
        // A hidden slider catches up in OnEnabled.
        if (self && self->IsActiveAndEnabled()) {
            self->Refresh();
        }
    });
}

void VolumeSliderViewPresenter::OnDestroyed() { Platform::Localization::RemoveLanguageChangedListener(languageListener); }

void VolumeSliderViewPresenter::OnEnabled()
{
    // Set without notifying, or the listener would send the level just read back to the service as
    // if the user had moved the slider.
    slider->SetValueWithoutNotify(CurrentLevel());
    Refresh();
}

float VolumeSliderViewPresenter::CurrentLevel() const
{
    auto service = audioService();
    // With no service the level counts as 1.0, which the label shows as 100.
    STORY_FAIL_NULL_V(service, 1.0f);
    return audioType == AudioType::BGM ? service->CurrentBGMSVolume() : service->CurrentSFXSVolume();
}

void VolumeSliderViewPresenter::Refresh()
{
    // Rounded to the nearest whole number, since a plain cast would cut down: 0.337 gives 34 and
    // not 33.
    int percent = static_cast<int>(std::lround(CurrentLevel() * 100.0f));
    label->SetText(Platform::Localization::Format(term, percent));
}

STORY_COMPONENT(VolumeSliderViewPresenter, "VolumeSliderViewPresenter")
