// SPDX-License-Identifier: GPL-3.0-or-later
#include "Scripts/ViewPresenter/Panels/AdultCheckPanelViewPresenter.h"

#include "Platform/Core/Fault.h"
#include "Platform/Core/Random.h"
#include "Platform/Core/SceneObject.h"
#include "Platform/Core/TypeRegistry.h"
#include "Platform/Localization/Localization.h"
#include "Scripts/Commons/Constants.h"
#include "Scripts/Localizations/LocalizationTerms.h"
#include "Scripts/Shared/Audio/AudioService.h"
#include "Scripts/Shared/DependencyInjection/InstanceLocator.h"

#include <cctype>
#include <limits>

using Platform::Ref;
using Shared::DependencyInjection::InstanceLocator;

namespace {
// Asks for a sum and runs one of the caller's two actions by the answer. OnCreated binds the panel
// in InstanceLocator, and ShowAdultCheck stores the actions, draws the numbers and shows the
// panel. Answering and cancelling both end in Close, which hides everything and forgets the
// actions, so each request has to pass its own.
Ref<Shared::Audio::AudioService> audioService() { return InstanceLocator::Get<Shared::Audio::AudioService>(); }

void PlaySound(const std::string& id)
{
    if (auto audio = audioService(); STORY_PRESENT(audio)) {
        audio->TriggerSFX(id, 1);
    }
}

// The cast matters: isspace is undefined for negative values, which a plain char can hold for
// bytes outside ASCII.
bool IsBlank(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }
}  // namespace

void AdultCheckPanelViewPresenter::Describe(Platform::FieldList<AdultCheckPanelViewPresenter>& fields)
{
    fields.Field("panelRoot", &AdultCheckPanelViewPresenter::panelRoot)
        .Field("descriptionText", &AdultCheckPanelViewPresenter::descriptionText)
        .Field("responseInputField", &AdultCheckPanelViewPresenter::responseInputField)
        .Field("grayOverlayButton", &AdultCheckPanelViewPresenter::grayOverlayButton)
        .Field("cancelButton", &AdultCheckPanelViewPresenter::cancelButton)
        .Field("respondButton", &AdultCheckPanelViewPresenter::respondButton)
        .Field("closeBackground", &AdultCheckPanelViewPresenter::closeBackground);
}

void AdultCheckPanelViewPresenter::OnCreated()
{
    InstanceLocator::Bind<AdultCheckPanelViewPresenter>(this);
    grayOverlayButton->onClick.Bind(this, &AdultCheckPanelViewPresenter::OnCancelButton);
    cancelButton->onClick.Bind(this, &AdultCheckPanelViewPresenter::OnCancelButton);
    respondButton->onClick.Bind(this, &AdultCheckPanelViewPresenter::OnRespondButton);
}

void AdultCheckPanelViewPresenter::ShowAdultCheck(Action success, Action failure)
{
    onSuccess = std::move(success);
    onFailure = std::move(failure);
    // Each number is from 11 to 198, so the sum lies between 22 and 396.
    firstNumber = Platform::Random::Range(MIN_NUMBER, MAX_NUMBER_EXCLUDED);
    secondNumber = Platform::Random::Range(MIN_NUMBER, MAX_NUMBER_EXCLUDED);
    closeBackground->SetActive(true);
    panelRoot->SetActive(true);
    grayOverlayButton->Owner().SetActive(true);
    descriptionText->SetText(Platform::Localization::Format(std::string(LocalizationTerms::ADULT_CHECK_DESCRIPTION),
                                                            firstNumber, secondNumber));
}

// Narrows begin and end past the blanks, takes one sign and then wants digits up to the end. " -12
// " gives -12, while "1 2" and "--5" give none.
std::optional<std::int32_t> AdultCheckPanelViewPresenter::ParseAnswer(const std::string& text)
{
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && IsBlank(text[begin])) {
        ++begin;
    }
    while (end > begin && IsBlank(text[end - 1])) {
        --end;
    }
    bool negative = false;
    if (begin < end && (text[begin] == '+' || text[begin] == '-')) {
        negative = text[begin] == '-';
        ++begin;
    }
    // Reached by an empty text, by blanks alone and by a lone sign.
    if (begin == end) {
        return std::nullopt;
    }
    // Accumulated as a negative number, which also holds the most negative value.
    long long value = 0;
    for (std::size_t i = begin; i < end; ++i) {
        char c = text[i];
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        // For "42" the value goes 0, -4, -42.
        value = value * 10 - (c - '0');
        // Tested after each digit, so the value never gets far below the 32-bit range and long
        // long cannot overflow, however long the text is.
        if (value < std::numeric_limits<std::int32_t>::min()) {
            return std::nullopt;
        }
    }
    if (!negative) {
        value = -value;
        // The positive range is one shorter: "2147483648" passes the loop as the most negative
        // value and is turned down here.
        if (value > std::numeric_limits<std::int32_t>::max()) {
            return std::nullopt;
        }
    }
    return static_cast<std::int32_t>(value);
}

void AdultCheckPanelViewPresenter::OnRespondButton()
{
    auto answer = ParseAnswer(responseInputField->Text());
    // The sum of two addends below 199 always fits.
    if (answer && *answer == firstNumber + secondNumber) {
        PlaySound(Constants::AUDIO_CORRECT_SFX_ID);
        // Runs a copy, so the action stays alive even if it leads to onSuccess being replaced.
        if (Action callback = onSuccess) {
            callback();
        }
    } else {
        // A text that is no number counts as a wrong answer too.
        PlaySound(Constants::AUDIO_INCORRECT_SFX_ID);
        if (Action callback = onFailure) {
            callback();
        }
    }
    // Comes last, as Close empties both actions; the panel is still shown while the action runs.
    Close();
}

// Serves the cancel button and the gray overlay: the caller hears a failure, but no sound is
// played.
void AdultCheckPanelViewPresenter::OnCancelButton()
{
    if (Action callback = onFailure) {
        callback();
    }
    Close();
}

void AdultCheckPanelViewPresenter::Close()
{
    closeBackground->SetActive(false);
    panelRoot->SetActive(false);
    grayOverlayButton->Owner().SetActive(false);
    // Dropping the actions frees what they captured and keeps a later touch from running them
    // again.
    onSuccess = nullptr;
    onFailure = nullptr;
    // The next question must not open with the old answer in its field.
    responseInputField->SetText("");
}

STORY_COMPONENT(AdultCheckPanelViewPresenter, "AdultCheckPanelViewPresenter")
