// SPDX-License-Identifier: GPL-3.0-or-later
#include "Scripts/ViewPresenter/Panels/LanguageSelectPanelViewPresenter.h"

#include "Platform/Core/SceneObject.h"
#include "Platform/Core/TypeRegistry.h"
#include "Platform/Localization/Localization.h"
#include "Platform/Ui/ScreenStack.h"
#include "Scripts/Commons/Constants.h"

// Switches the interface language from a pop-up. Describe exposes the buttons as fields, OnCreated
// ties each language button to its language constant, and a tap runs OnLanguage, which sets the
// language and then leaves through OnClose.
void LanguageSelectPanelViewPresenter::Describe(Platform::FieldList<LanguageSelectPanelViewPresenter>& fields)
{
    fields.Field("grayOverlayButton", &LanguageSelectPanelViewPresenter::grayOverlayButton)
        .Field("espanolButton", &LanguageSelectPanelViewPresenter::espanolButton)
        .Field("englishButton", &LanguageSelectPanelViewPresenter::englishButton)
        .Field("germanButton", &LanguageSelectPanelViewPresenter::germanButton)
        .Field("italianButton", &LanguageSelectPanelViewPresenter::italianButton)
        .Field("frenchButton", &LanguageSelectPanelViewPresenter::frenchButton)
        .Field("portugueseButton", &LanguageSelectPanelViewPresenter::portugueseButton);
}

void LanguageSelectPanelViewPresenter::OnCreated()
{
    grayOverlayButton->onClick.Bind(this, &LanguageSelectPanelViewPresenter::OnClose);
    // The table is local, but its pointers lead to members and to constants of static lifetime, so
    // the language pointer each handler copies stays valid after OnCreated returns.
    const std::pair<Platform::Ref<Platform::Button>*, const std::string*> buttons[] = {
        {&espanolButton, &Constants::LANGUAGE_ESPANOL}, {&englishButton, &Constants::LANGUAGE_ENGLISH},
        {&germanButton, &Constants::LANGUAGE_GERMAN},   {&italianButton, &Constants::LANGUAGE_ITALIAN},
        {&frenchButton, &Constants::LANGUAGE_FRENCH},   {&portugueseButton, &Constants::LANGUAGE_PORTUGUESE},
    };
    for (auto& [button, language] : buttons) {
        // A language button that is not set is skipped; the overlay button above has no such check
        // and must be set.
        if (*button) {
            // A copy: clang 14 cannot capture a structured binding itself.
            (*button)->onClick.Bind(this, [this, chosen = language] { OnLanguage(*chosen); });
        }
    }
}

void LanguageSelectPanelViewPresenter::OnLanguage(const std::string& language)
{
    // The switch comes first, so the pop-up closes with the new language already current.
    Platform::Localization::SetCurrentLanguage(language);
    OnClose();
}

// Also the overlay's own handler: closing that way leaves the language as it was.
void LanguageSelectPanelViewPresenter::OnClose() { Platform::ScreenStack::Of(Owner()).Pop(Owner()); }

STORY_COMPONENT(LanguageSelectPanelViewPresenter, "LanguageSelectPanelViewPresenter")
