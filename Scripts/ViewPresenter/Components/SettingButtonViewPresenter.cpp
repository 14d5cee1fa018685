// SPDX-License-Identifier: GPL-3.0-or-later
#include "Scripts/ViewPresenter/Components/SettingButtonViewPresenter.h"

#include "Platform/Core/TypeRegistry.h"
#include "Platform/Localization/Localization.h"

// Ties a button to a setting that a subclass supplies. A touch runs StepSetting and then Refresh,
// so the label shows the new value; becoming enabled or a language change runs Refresh alone.
void SettingButtonViewPresenter::Describe(Platform::FieldList<SettingButtonViewPresenter>& fields)
{
    fields.Field("button", &SettingButtonViewPresenter::button).Field("label", &SettingButtonViewPresenter::label);
}

void SettingButtonViewPresenter::OnCreated()
{
    Platform::Ref<SettingButtonViewPresenter> self(this);
    button->onClick.Bind(this, [this] {
        StepSetting();
        Refresh();
    });
    languageListener = Platform::Localization::AddLanguageChangedListener([self] {
        // A hidden button skips the redraw, because OnEnabled refreshes it when it is shown again.
        if (self && self->IsActiveAndEnabled()) {
            self->Refresh();
        }
    });
}

void SettingButtonViewPresenter::OnDestroyed() { Platform::Localization::RemoveLanguageChangedListener(languageListener); }

void SettingButtonViewPresenter::OnEnabled() { Refresh(); }
