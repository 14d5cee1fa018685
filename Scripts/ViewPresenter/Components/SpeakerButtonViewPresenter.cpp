// SPDX-License-Identifier: GPL-3.0-or-later
#include "Scripts/ViewPresenter/Components/SpeakerButtonViewPresenter.h"

#include "Platform/Core/Engine.h"
#include "Platform/Core/Fault.h"
#include "Platform/Core/SceneObject.h"
#include "Platform/Speech/SpeechBackend.h"
#include "Platform/Speech/SpeechReader.h"
#include "Platform/Core/TypeRegistry.h"
#include "Scripts/Shared/Audio/ReadAloudService.h"
#include "Scripts/Shared/DependencyInjection/InstanceLocator.h"
#include "Scripts/ViewPresenter/Components/InputGuard.h"

namespace {
// Shows the speaker only while the read-aloud service can speak, and turns touches into Toggle
// calls for the label's text. Refresh runs when a panel asks for it and when the availability of
// voices changes. OnClick keeps startedAt to tell a bounce from a wish to stop.
Platform::Ref<Shared::Audio::ReadAloudService> readAloudService()
{
    return Shared::DependencyInjection::InstanceLocator::Get<Shared::Audio::ReadAloudService>();
}
}  // namespace

void SpeakerButtonViewPresenter::Describe(Platform::FieldList<SpeakerButtonViewPresenter>& fields)
{
    fields.Field("button", &SpeakerButtonViewPresenter::button).Field("text", &SpeakerButtonViewPresenter::text);
}

void SpeakerButtonViewPresenter::OnCreated()
{
    button->onClick.Bind(this, &SpeakerButtonViewPresenter::OnClick);
    // Heard while hidden too: the speaker hides by going inactive itself.
    availabilityListener = Platform::SpeechBackend::AddAvailabilityListener([self = Platform::Ref<SpeakerButtonViewPresenter>(this)] {
        if (SpeakerButtonViewPresenter* speaker = self.Get()) {
            speaker->Refresh();
        }
    });
}

// Removed here and not on hiding, since an inactive speaker needs the listener to come back.
void SpeakerButtonViewPresenter::OnDestroyed() { Platform::SpeechBackend::RemoveAvailabilityListener(availabilityListener); }

void SpeakerButtonViewPresenter::Refresh()
{
    auto service = readAloudService();
    Owner().SetActive(STORY_PRESENT(service) && service->CanSpeak());
}

void SpeakerButtonViewPresenter::OnClick()
{
    auto service = readAloudService();
    STORY_FAIL_NULL(service);
    double now = Platform::Engine::Current().Now();
    // Must be read before Toggle, which changes the answer.
    bool reading = Platform::SpeechReader::IsReading(*text);
    // Only a touch during reading can be a bounce. With a start at 10.0, touches before 10.0 plus
    // the hold time are dropped; once the text has ended, a touch starts it again at once.
    if (reading && startedAt >= 0.0 && now - startedAt < InputGuard::DEFAULT_HOLD_SECONDS) {
        return;
    }
    service->Toggle(*text);
    // A touch that stopped the voice clears the time to -1, which switches the bounce test off.
    startedAt = reading ? -1.0 : now;
}

STORY_COMPONENT(SpeakerButtonViewPresenter, "SpeakerButtonViewPresenter")
