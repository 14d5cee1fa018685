// SPDX-License-Identifier: GPL-3.0-or-later
#include "Scripts/ViewPresenter/Components/ProgressRetryCardComponentViewPresenter.h"

#include "Platform/Core/SceneObject.h"
#include "Platform/Core/TypeRegistry.h"
#include "Platform/Localization/Localization.h"
#include "Scripts/Localizations/LocalizationTerms.h"

// Fills a card for one level and opens that level on a tap. Setup keeps a copy of the level and
// the open action, and the button, bound once at creation, hands the one to the other. Each Setup
// replaces both, so a reused card acts for the level it was last given.
void ProgressRetryCardComponentViewPresenter::Describe(Platform::FieldList<ProgressRetryCardComponentViewPresenter>& fields)
{
    fields.Field("openButton", &ProgressRetryCardComponentViewPresenter::openButton)
        .Field("levelImage", &ProgressRetryCardComponentViewPresenter::levelImage)
        .Field("captionText", &ProgressRetryCardComponentViewPresenter::captionText)
        .Field("emptyStars", &ProgressRetryCardComponentViewPresenter::emptyStars)
        .Field("fullStars", &ProgressRetryCardComponentViewPresenter::fullStars)
        .Field("defaultPicture", &ProgressRetryCardComponentViewPresenter::defaultPicture);
}

void ProgressRetryCardComponentViewPresenter::OnCreated()
{
    openButton->onClick.Bind(this, &ProgressRetryCardComponentViewPresenter::OnOpenButton);
}

void ProgressRetryCardComponentViewPresenter::Setup(const RetryLevel& shown, const std::string& collection, const std::string& picture,
                                                    OpenAction open)
{
    // The lines below read this copy and not the parameter, so the caption, the stars and the
    // level a tap opens stay in step.
    level = shown;
    onOpen = std::move(open);
    levelImage->SetPicture(picture.empty() ? defaultPicture : picture);
    captionText->SetText(collection + "\n" +
                         Platform::Localization::Format(std::string(LocalizationTerms::PROGRESS_RETRY_LEVEL), level.chapter, level.level));
    // One slot per star the level can give, as many of them full as were earned.
    for (std::size_t i = 0; i < emptyStars.size(); ++i) {
        // With 3 possible stars and 2 earned, empty slots 0 to 2 and full slots 0 and 1 are on.
        // Slots beyond that are switched off, which also clears what an earlier level left on a
        // reused card.
        const int slot = static_cast<int>(i);
        if (emptyStars[i]) {
            emptyStars[i]->SetActive(slot < level.possible);
        }
        // fullStars may be shorter than emptyStars, and either list may hold unset handles, so
        // both are checked before use.
        if (i < fullStars.size() && fullStars[i]) {
            fullStars[i]->SetActive(slot < level.stars);
        }
    }
}

void ProgressRetryCardComponentViewPresenter::OnOpenButton()
{
    // A copy is called because the action may lead to another Setup of this card, which would
    // replace onOpen while it runs. An empty action makes the tap do nothing.
    if (OpenAction open = onOpen) {
        open(level);
    }
}

STORY_COMPONENT(ProgressRetryCardComponentViewPresenter, "ProgressRetryCardComponentViewPresenter")
