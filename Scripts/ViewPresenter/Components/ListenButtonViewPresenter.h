// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Scripts/ViewPresenter/Components/SettingButtonViewPresenter.h"

// The parents' switch for "Listen to me read": off or on. Switched on, it
// says that the microphone is used only while its button is lit and that
// no sound is ever kept, stored or sent.
class ListenButtonViewPresenter : public SettingButtonViewPresenter {
public:
    static void Describe(Platform::FieldList<ListenButtonViewPresenter>& fields);
    void Refresh() override;

protected:
    void StepSetting() override;
};
