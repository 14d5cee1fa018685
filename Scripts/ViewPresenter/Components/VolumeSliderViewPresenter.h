// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/Core/Behaviour.h"
#include "Platform/Core/Handle.h"
#include "Platform/Core/TypeRegistry.h"
#include "Platform/Ui/Slider.h"
#include "Platform/Ui/TextLabel.h"
#include "Scripts/Shared/Audio/AudioType.h"

#include <string>

// A parents' slider for the music or the effects level, 0 to 100 %: it
// shows the saved level when shown, sets and saves each change at once, and
// its label shows the level (again when the language changes).
class VolumeSliderViewPresenter : public Platform::Behaviour {
public:
    static void Describe(Platform::FieldList<VolumeSliderViewPresenter>& fields);

    void Refresh();

protected:
    void OnCreated() override;
    void OnEnabled() override;
    void OnDestroyed() override;

private:
    float CurrentLevel() const;

    Platform::Ref<Platform::Slider> slider;
    Platform::Ref<Platform::TextLabel> label;
    Shared::Audio::AudioType audioType = Shared::Audio::AudioType::BGM;
    std::string term;  // a format text with {0} for the percentage
    int languageListener = 0;
};
