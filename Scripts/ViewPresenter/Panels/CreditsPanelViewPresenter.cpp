// SPDX-License-Identifier: GPL-3.0-or-later
#include "Scripts/ViewPresenter/Panels/CreditsPanelViewPresenter.h"

#include "Platform/Core/SceneObject.h"
#include "Platform/Core/TypeRegistry.h"
#include "Platform/Localization/Localization.h"
#include "Platform/Ui/ScreenStack.h"
#include "Scripts/Localizations/LocalizationTerms.h"

// Joins the localized credits lines into one text and shows it in a scroll view. The text is built
// again each time the panel is enabled, so it follows the language in use by then. The close
// button and the gray overlay both take the panel off its screen stack.
std::string CreditsPanelViewPresenter::CreditsText()
{
    std::string text;
    for (std::string_view key : LocalizationTerms::CREDITS_LINES) {
        // The blank line and bullet go between lines, so the first has neither: A and B give "A",
        // an empty line and "• B".
        if (!text.empty()) {
            text += "\n\n\xE2\x80\xA2 ";
        }
        text += Platform::Localization::Term(std::string(key));
    }
    return text;
}

void CreditsPanelViewPresenter::Describe(Platform::FieldList<CreditsPanelViewPresenter>& fields)
{
    fields.Field("grayOverlayButton", &CreditsPanelViewPresenter::grayOverlayButton)
        .Field("closeButton", &CreditsPanelViewPresenter::closeButton)
        .Field("creditsText", &CreditsPanelViewPresenter::creditsText)
        .Field("scrollView", &CreditsPanelViewPresenter::scrollView);
}

void CreditsPanelViewPresenter::OnCreated()
{
    grayOverlayButton->onClick.Bind(this, &CreditsPanelViewPresenter::OnClose);
    closeButton->onClick.Bind(this, &CreditsPanelViewPresenter::OnClose);
}

void CreditsPanelViewPresenter::OnEnabled()
{
    creditsText->SetText(CreditsText());
    // Undoes the scrolling of an earlier visit; stopping the movement keeps leftover speed from
    // carrying the view away again.
    scrollView->SetVerticalNormalizedPosition(1.0f);
    scrollView->StopMovement();
}

void CreditsPanelViewPresenter::OnClose() { Platform::ScreenStack::Of(Owner()).Pop(Owner()); }

STORY_COMPONENT(CreditsPanelViewPresenter, "CreditsPanelViewPresenter")
