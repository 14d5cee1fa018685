// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/Core/Behaviour.h"
#include "Platform/Core/FieldDeclarations.h"
#include "Platform/Core/Handle.h"
#include "Platform/Ui/Button.h"
#include "Platform/Ui/ScrollView.h"
#include "Platform/Ui/TextLabel.h"

#include <string>

// The parents' page of credits and licences, in the current language (the
// licence files it names ship as written), scrolled to its top at each opening.
class CreditsPanelViewPresenter : public Platform::Behaviour {
public:
    // The page's text: the opening line, then one bulleted paragraph per credit.
    static std::string CreditsText();

    static void Describe(Platform::FieldList<CreditsPanelViewPresenter>& fields);

protected:
    void OnCreated() override;
    void OnEnabled() override;

private:
    void OnClose();

    Platform::Ref<Platform::Button> grayOverlayButton;
    Platform::Ref<Platform::Button> closeButton;
    Platform::Ref<Platform::TextLabel> creditsText;
    Platform::Ref<Platform::ScrollView> scrollView;
};
