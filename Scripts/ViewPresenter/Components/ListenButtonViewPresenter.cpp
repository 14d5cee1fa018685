// SPDX-License-Identifier: GPL-3.0-or-later
#include "Scripts/ViewPresenter/Components/ListenButtonViewPresenter.h"

#include "Platform/Core/TypeRegistry.h"
#include "Platform/Localization/Localization.h"
#include "Scripts/Localizations/LocalizationTerms.h"
#include "Scripts/Shared/DependencyInjection/InstanceLocator.h"
#include "Scripts/ViewPresenter/Components/ListeningService.h"
#include "Scripts/ViewPresenter/Panels/MessagePanelViewPresenter.h"

namespace {
// Turns listening on or off through ListeningService and shows the current choice in the button's
// label. The service holds the setting and this button keeps no copy, so both the step and the
// label ask it again each time. Without a bound service a tap changes nothing and the label reads
// as off.
Platform::Ref<ListeningService> listeningService()
{
    return Shared::DependencyInjection::InstanceLocator::Get<ListeningService>();
}
}  // namespace

void ListenButtonViewPresenter::Describe(Platform::FieldList<ListenButtonViewPresenter>& fields)
{
    fields.Inherit<SettingButtonViewPresenter>();
}

void ListenButtonViewPresenter::StepSetting()
{
    auto service = listeningService();
    if (!service) {
        return;
    }
    service->SetOn(!service->IsOn());
    // Switched on, the parent is told what the microphone is used for.
    auto panel = Shared::DependencyInjection::InstanceLocator::Get<MessagePanelViewPresenter>();
    // The setting is read back rather than assumed: with no database SetOn() stores nothing,
    // IsOn() stays false and no message appears.
    if (service->IsOn() && panel) {
        panel->ShowMessage("", Platform::Localization::Term(std::string(LocalizationTerms::LISTEN_PRIVACY)), nullptr);
    }
}

void ListenButtonViewPresenter::Refresh()
{
    auto service = listeningService();
    std::string_view choice = service && service->IsOn() ? LocalizationTerms::LISTEN_ON : LocalizationTerms::OPTIONS_READ_ALOUD_OFF;
    // The choice is translated first and then placed into the translated sentence of the setting.
    label->SetText(Platform::Localization::Format(std::string(LocalizationTerms::LISTEN_SETTING),
                                                  Platform::Localization::Term(std::string(choice))));
}

STORY_COMPONENT(ListenButtonViewPresenter, "ListenButtonViewPresenter")
