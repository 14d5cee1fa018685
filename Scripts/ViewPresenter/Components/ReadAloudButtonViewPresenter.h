// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/Core/FieldDeclarations.h"
#include "Scripts/ViewPresenter/Components/SettingButtonViewPresenter.h"

// A parents' button for reading aloud: each touch steps the setting
// (on tap -> automatic -> off -> on tap) or, on the speed button, the voice's
// speed (normal <-> slower); the label shows the choice.
class ReadAloudButtonViewPresenter : public SettingButtonViewPresenter {
public:
    static void Describe(Platform::FieldList<ReadAloudButtonViewPresenter>& fields);

    void Refresh() override;

protected:
    void StepSetting() override;

private:
    bool speed = false;  // the speed button, else the setting's
};
