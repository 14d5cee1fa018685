#pragma once

#include "Platform/Core/FieldDeclarations.h"
#include "Scripts/Shared/Audio/AudioType.h"
#include "Scripts/ViewPresenter/Components/SettingButtonViewPresenter.h"

#include <string>

// A parents' button for the music or the effects level: each touch steps
// the level 100 % -> 50 % -> 0 % -> 100 %, and the label shows it.
class VolumeButtonViewPresenter : public SettingButtonViewPresenter {
public:
    static void Describe(Platform::FieldList<VolumeButtonViewPresenter>& fields);

    // The level after `current` in the cycle.
    static float NextLevel(float current);
    void Refresh() override;

protected:
    void StepSetting() override;

private:
    float CurrentLevel() const;

    Shared::Audio::AudioType audioType = Shared::Audio::AudioType::BGM;
    std::string term;  // a format text with {0} for the percentage
};
