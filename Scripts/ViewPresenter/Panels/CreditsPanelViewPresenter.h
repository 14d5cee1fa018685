#pragma once

#include "Platform/Core/Behaviour.h"
#include "Platform/Core/Handle.h"
#include "Platform/Core/TypeRegistry.h"
#include "Platform/Ui/Button.h"
#include "Platform/Ui/ScrollView.h"
#include "Platform/Ui/TextLabel.h"

#include <string>

// The parents' page of credits and licences: the shipped credits text,
// scrolled to its top at each opening.
class CreditsPanelViewPresenter : public Platform::Behaviour {
public:
    // The shipped credits file, relative to the resource roots.
    static constexpr const char* CREDITS_FILE = "Licenses/CREDITS.md";

    // The credits as a label shows them: the file's paragraphs and list items
    // without their line wrapping and emphasis marks, the top heading left to
    // the page's own title.
    static std::string PlainText(const std::string& markdown);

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
