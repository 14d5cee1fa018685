// SPDX-License-Identifier: GPL-3.0-or-later
#include "Scripts/ViewPresenter/Components/ReadAloudButtonViewPresenter.h"

#include "Platform/Core/Fault.h"
#include "Platform/Core/TypeRegistry.h"
#include "Platform/Localization/Localization.h"
#include "Scripts/Localizations/LocalizationTerms.h"
#include "Scripts/Shared/Audio/ReadAloudService.h"
#include "Scripts/Shared/DependencyInjection/InstanceLocator.h"

using Shared::Audio::ReadAloudMode;
using Shared::Audio::ReadAloudService;
using Shared::Audio::ReadAloudSpeed;

namespace {
// Steps and shows one of two reading-aloud settings, the mode or the voice's speed, as the speed
// field decides. The value itself lives in the service: StepSetting reads it and writes the next
// one, and Refresh reads it again to build the label. StepSetting leaves the label alone, so
// Refresh has to run after it for the new choice to show.
Platform::Ref<ReadAloudService> readAloudService() { return Shared::DependencyInjection::InstanceLocator::Get<ReadAloudService>(); }
}  // namespace

void ReadAloudButtonViewPresenter::Describe(Platform::FieldList<ReadAloudButtonViewPresenter>& fields)
{
    // Inherit brings in the fields described by the base button, so only the one added here is
    // named.
    fields.Inherit<SettingButtonViewPresenter>().Field("speed", &ReadAloudButtonViewPresenter::speed);
}

void ReadAloudButtonViewPresenter::StepSetting()
{
    auto service = readAloudService();
    STORY_FAIL_NULL(service);
    if (speed) {
        service->SetSpeed(service->Speed() == ReadAloudSpeed::Normal ? ReadAloudSpeed::Slower : ReadAloudSpeed::Normal);
    } else {
        // The last branch takes whatever is left, which is Off in this cycle, so three touches
        // lead from OnTap back to OnTap.
        ReadAloudMode next = service->Mode() == ReadAloudMode::OnTap       ? ReadAloudMode::Automatic
                             : service->Mode() == ReadAloudMode::Automatic ? ReadAloudMode::Off
                                                                           : ReadAloudMode::OnTap;
        service->SetMode(next);
    }
}

void ReadAloudButtonViewPresenter::Refresh()
{
    auto service = readAloudService();
    STORY_FAIL_NULL(service);
    std::string_view choice;
    std::string_view format;
    if (speed) {
        format = LocalizationTerms::OPTIONS_READ_ALOUD_SPEED;
        choice = service->Speed() == ReadAloudSpeed::Slower ? LocalizationTerms::OPTIONS_READ_ALOUD_SLOWER
                                                            : LocalizationTerms::OPTIONS_READ_ALOUD_NORMAL;
    } else {
        format = LocalizationTerms::OPTIONS_READ_ALOUD;
        // The mode's number is the index into this table, so the terms must stand in the order of
        // the enum's values. A mode added to the enum needs its term here too, or the index would
        // run past the end.
        const std::string_view modes[] = {LocalizationTerms::OPTIONS_READ_ALOUD_OFF, LocalizationTerms::OPTIONS_READ_ALOUD_ON_TAP,
                                          LocalizationTerms::OPTIONS_READ_ALOUD_AUTOMATIC};
        choice = modes[static_cast<int>(service->Mode())];
    }
    // The choice is translated by itself first and then placed into the translated format, so both
    // terms must exist in each language.
    label->SetText(Platform::Localization::Format(std::string(format), Platform::Localization::Term(std::string(choice))));
}

STORY_COMPONENT(ReadAloudButtonViewPresenter, "ReadAloudButtonViewPresenter")
