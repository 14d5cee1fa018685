// SPDX-License-Identifier: GPL-3.0-or-later
#include "Scripts/ViewPresenter/Components/MicrophoneButtonViewPresenter.h"

#include "Platform/Core/Engine.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/SceneObject.h"
#include "Platform/Core/TypeRegistry.h"
#include "Platform/Localization/Localization.h"
#include "Platform/Core/WallClock.h"
#include "Scripts/Commons/Constants.h"
#include "Scripts/Commons/ReadingHistory.h"
#include "Scripts/Model/User.h"
#include "Scripts/Localizations/LocalizationTerms.h"
#include "Scripts/Shared/Audio/AudioService.h"
#include "Scripts/Shared/DependencyInjection/InstanceLocator.h"
#include "Scripts/ViewPresenter/Components/ListeningService.h"
#include "Scripts/ViewPresenter/Panels/MessagePanelViewPresenter.h"

#include <fmt/format.h>

using Shared::DependencyInjection::InstanceLocator;

namespace {
// Links a microphone button to the listening service: a touch starts or stops the following of the
// button's text, and the outcome comes back through one of two callbacks, for a finished reading
// or for a problem. The services are looked up at each use and may be absent, so each caller tests
// what it gets. The face takes its colour from what the service answers, and shownListening
// remembers the last answer so that frames set the colour only on a change. A result is logged,
// kept, cheered and shown, while a problem rechecks the button and shows a message.
Platform::Ref<ListeningService> listeningService() { return InstanceLocator::Get<ListeningService>(); }
Platform::Ref<Shared::Audio::AudioService> audioService() { return InstanceLocator::Get<Shared::Audio::AudioService>(); }
Platform::Ref<MessagePanelViewPresenter> messagePanel() { return InstanceLocator::Get<MessagePanelViewPresenter>(); }
}  // namespace

void MicrophoneButtonViewPresenter::Describe(Platform::FieldList<MicrophoneButtonViewPresenter>& fields)
{
    fields.Field("button", &MicrophoneButtonViewPresenter::button)
        .Field("face", &MicrophoneButtonViewPresenter::face)
        .Field("text", &MicrophoneButtonViewPresenter::text)
        .Field("idleColor", &MicrophoneButtonViewPresenter::idleColor)
        .Field("listeningColor", &MicrophoneButtonViewPresenter::listeningColor);
}

void MicrophoneButtonViewPresenter::OnCreated()
{
    button->onClick.Bind(this, &MicrophoneButtonViewPresenter::OnClick);
}

void MicrophoneButtonViewPresenter::OnEnabled() { Refresh(); }

void MicrophoneButtonViewPresenter::Refresh()
{
    auto service = listeningService();
    // Frames update the colour alone, so a change of setting or language reaches the button's
    // visibility only through Refresh.
    button->Owner().SetActive(service && service->CanListen());
    shownListening = service && service->IsListening(*text);
    // Set without comparing, since the face may not yet wear the colour that shownListening stands
    // for; OnFrame relies on the two agreeing from here on.
    face->SetColor(shownListening ? listeningColor : idleColor);
}

void MicrophoneButtonViewPresenter::OnFrame()
{
    // Frames run while the microphone listens, and one more at its end.
    auto service = listeningService();
    bool listening = service && service->IsListening(*text);
    if (listening != shownListening) {
        shownListening = listening;
        face->SetColor(listening ? listeningColor : idleColor);
    }
}

void MicrophoneButtonViewPresenter::OnClick()
{
    auto service = listeningService();
    if (!service) {
        return;
    }
    // The service can call back long after this touch, so the callbacks hold a handle and test it,
    // rather than capture a bare this that may be gone by then.
    Platform::Ref<MicrophoneButtonViewPresenter> self(this);
    service->Toggle(
        *text,
        [self](const ReadingResult& result) {
            if (self) {
                self->OnResult(result);
            }
        },
        [self](const std::string& problem) {
            if (self) {
                self->OnProblem(problem);
            }
        });
    // Toggle may already have started or stopped the listening, so the colour is brought up to
    // date within the touch instead of at a later frame.
    OnFrame();
}

void MicrophoneButtonViewPresenter::OnResult(const ReadingResult& result)
{
    // The term takes the words read first and the text's word count second, for example 7 and then
    // 9. The same sentence serves the log and the message.
    std::string said = Platform::Localization::Format(std::string(LocalizationTerms::LISTEN_RESULT),
                                                      std::to_string(result.read), std::to_string(result.words));
    Platform::Log::Info("Reading: " + said + fmt::format(" ({} helped, {} skipped, {:.1f} s, {:.0f} words correct a minute)",
                                                         result.helped, result.skipped, result.seconds,
                                                         result.wordsCorrectPerMinute));
    // Kept in the reader's history: the counts, never the sound.
    if (auto reader = InstanceLocator::Get<User>()) {
        // The values are matched by position, and the four counts share one type, so swapping two
        // would still compile. The casts are needed because braces refuse to narrow a size_t
        // silently. With no reader registered the result is still shown, but not kept.
        ReadingHistory::Open().Append({reader->Identity, Platform::WallClock::Current().Now(),
                                       static_cast<std::int32_t>(result.words), static_cast<std::int32_t>(result.read),
                                       static_cast<std::int32_t>(result.helped), static_cast<std::int32_t>(result.skipped),
                                       result.seconds, result.wordsCorrectPerMinute, result.helpedWords});
    }
    if (auto audio = audioService()) {
        audio->TriggerSFX(Constants::AUDIO_CORRECT_SFX_ID, 1);
    }
    if (auto panel = messagePanel()) {
        panel->ShowMessage("", said, nullptr);
    }
}

// The problem's own text is left out: the same translated message appears whatever went wrong.
void MicrophoneButtonViewPresenter::OnProblem(const std::string&)
{
    // Done before the message and regardless of the panel, so the button shows the service's
    // present state even where no message can appear.
    Refresh();
    if (auto panel = messagePanel()) {
        panel->ShowMessage("", Platform::Localization::Term(std::string(LocalizationTerms::LISTEN_NO_MICROPHONE)), nullptr);
    }
}

STORY_COMPONENT(MicrophoneButtonViewPresenter, "MicrophoneButtonViewPresenter")
