// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/Core/Behaviour.h"
#include "Platform/Core/FieldDeclarations.h"
#include "Platform/Ui/Button.h"
#include "Platform/Ui/TextLabel.h"

// A parents' button that steps a setting at each touch and shows the
// setting on its label: when shown, after each touch and when the language
// changes.
class SettingButtonViewPresenter : public Platform::Behaviour {
public:
    static void Describe(Platform::FieldList<SettingButtonViewPresenter>& fields);

    virtual void Refresh() = 0;

protected:
    void OnCreated() override;
    void OnEnabled() override;
    void OnDestroyed() override;
    // The touch: the next value of the setting.
    virtual void StepSetting() = 0;

    Platform::Ref<Platform::Button> button;
    Platform::Ref<Platform::TextLabel> label;

private:
    int languageListener = 0;
};
