// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/Core/Behaviour.h"
#include "Platform/Core/FieldDeclarations.h"
#include "Platform/Core/Handle.h"
#include "Platform/Ui/Button.h"

#include <string>

// The pop-up with one button per interface language: a tap switches the
// whole interface (labels bound to terms re-translate at once, the choice is
// kept across launches) and closes the pop-up.
class LanguageSelectPanelViewPresenter : public Platform::Behaviour {
public:
    static void Describe(Platform::FieldList<LanguageSelectPanelViewPresenter>& fields);

protected:
    void OnCreated() override;

private:
    void OnLanguage(const std::string& language);
    void OnClose();

    Platform::Ref<Platform::Button> grayOverlayButton;
    Platform::Ref<Platform::Button> espanolButton;
    Platform::Ref<Platform::Button> englishButton;
    Platform::Ref<Platform::Button> germanButton;
    Platform::Ref<Platform::Button> italianButton;
    Platform::Ref<Platform::Button> frenchButton;
    Platform::Ref<Platform::Button> portugueseButton;
};
