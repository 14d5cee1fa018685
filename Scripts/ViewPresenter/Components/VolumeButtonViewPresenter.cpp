/*
 * Steps the volume of one audio channel and shows it as a percentage. The level is not stored
 * here: StepSetting reads it from the audio service and writes the next one back, and Refresh
 * reads it again for the label.
 */
#include "Scripts/ViewPresenter/Components/VolumeButtonViewPresenter.h"

#include "Platform/Core/TypeRegistry.h"
#include "Platform/Localization/Localization.h"
#include "Scripts/Shared/Audio/AudioService.h"
#include "Scripts/Shared/DependencyInjection/InstanceLocator.h"

#include <cmath>

using Shared::Audio::AudioService;
using Shared::Audio::AudioType;

namespace {
Platform::Ref<AudioService> audioService() { return Shared::DependencyInjection::InstanceLocator::Get<AudioService>(); }
}  // namespace

void VolumeButtonViewPresenter::Describe(Platform::FieldList<VolumeButtonViewPresenter>& fields)
{
    fields.Inherit<SettingButtonViewPresenter>()
        .Field("audioType", &VolumeButtonViewPresenter::audioType)
        .Field("term", &VolumeButtonViewPresenter::term);
}

// The limits lie midway between the steps, so a level set elsewhere joins the cycle at its nearest
// step: 0.8 counts as full and gives 0.5, 0.6 counts as half and gives 0, 0.2 counts as silent and
// gives 1.
float VolumeButtonViewPresenter::NextLevel(float current)
{
    if (current > 0.75f) {
        return 0.5f;
    }
    if (current > 0.25f) {
        return 0.0f;
    }
    return 1.0f;
}

float VolumeButtonViewPresenter::CurrentLevel() const
{
    auto service = audioService();
    if (!service) {
        // Without a service the label still needs a figure, so full volume is assumed.
        return 1.0f;
    }
    return audioType == AudioType::BGM ? service->CurrentBGMSVolume() : service->CurrentSFXSVolume();
}

void VolumeButtonViewPresenter::StepSetting()
{
    auto service = audioService();
    if (!service) {
        return;
    }
    float level = NextLevel(CurrentLevel());
    if (audioType == AudioType::BGM) {
        service->OnBGMSVolumeChanged(level);
    } else {
        service->OnSFXSVolumeChanged(level);
    }
}

void VolumeButtonViewPresenter::Refresh()
{
    int percent = static_cast<int>(std::lround(CurrentLevel() * 100.0f));
    label->SetText(Platform::Localization::Format(term, percent));
}

STORY_COMPONENT(VolumeButtonViewPresenter, "VolumeButtonViewPresenter")
