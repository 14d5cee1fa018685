// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/Ui/LocalizedText.h"

#include "Platform/Core/SceneObject.h"
#include "Platform/Core/TypeRegistry.h"
#include "Platform/Localization/Localization.h"
#include "Platform/Ui/TextLabel.h"

namespace Platform {

// Keeps a label's text in step with a term: enabling translates at once and then listens for
// language changes, and disabling stops that. A term set while disabled is shown at the next
// enabling.
void LocalizedText::Describe(FieldList<LocalizedText>& fields) { fields.Field("term", &LocalizedText::term); }

void LocalizedText::SetTerm(std::string key)
{
    term = std::move(key);
    if (IsActiveAndEnabled()) {
        Translate();
    }
}

void LocalizedText::OnEnabled()
{
    Translate();
    // The listener holds a Ref and checks it at each call, so it does nothing once the component
    // is gone.
    Ref<LocalizedText> self(this);
    listener = Localization::AddLanguageChangedListener([self] {
        if (LocalizedText* bound = self.Get()) {
            bound->Translate();
        }
    });
}

void LocalizedText::OnDisabled()
{
    Localization::RemoveLanguageChangedListener(listener);
    listener = 0;
}

void LocalizedText::Translate()
{
    // Without a term the label keeps its text.
    if (term.empty()) {
        return;
    }
    if (auto* label = Owner().GetComponent<TextLabel>()) {
        label->SetText(Localization::Term(term));
    }
}

}  // namespace Platform

STORY_COMPONENT(Platform::LocalizedText, "LocalizedText")
