#pragma once

#include "Platform/Core/Behaviour.h"
#include "Platform/Core/TypeRegistry.h"
#include "Platform/Ui/Button.h"
#include "Platform/Ui/TextLabel.h"
#include "Scripts/Shared/Audio/AudioType.h"

#include <string>

// A parents' button for the music or the effects level: each touch steps
// the level 100 % -> 50 % -> 0 % -> 100 %, and the label shows it.
class VolumeButtonViewPresenter : public Platform::Behaviour {
public:
    static void Describe(Platform::FieldList<VolumeButtonViewPresenter>& fields);

    // The level after `current` in the cycle.
    static float NextLevel(float current);
    void Refresh();

protected:
    void OnCreated() override;
    void OnEnabled() override;
    void OnDestroyed() override;

private:
    void OnClick();
    float CurrentLevel() const;

    Shared::Audio::AudioType audioType = Shared::Audio::AudioType::BGM;
    Platform::Ref<Platform::Button> button;
    Platform::Ref<Platform::TextLabel> label;
    std::string term;  // a format text with {0} for the percentage
    int languageListener = 0;
};
