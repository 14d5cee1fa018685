#pragma once

#include "Platform/Core/Behaviour.h"
#include "Platform/Core/TypeRegistry.h"
#include "Platform/Ui/Button.h"
#include "Platform/Ui/TextLabel.h"

// A parents' button for reading aloud: each touch steps the setting
// (on tap -> automatic -> off -> on tap) or, on the speed button, the voice's
// speed (normal <-> slower); the label shows the choice.
class ReadAloudButtonViewPresenter : public Platform::Behaviour {
public:
    static void Describe(Platform::FieldList<ReadAloudButtonViewPresenter>& fields);

    void Refresh();

protected:
    void OnCreated() override;
    void OnEnabled() override;
    void OnDestroyed() override;

private:
    void OnClick();

    bool speed = false;  // the speed button, else the setting's
    Platform::Ref<Platform::Button> button;
    Platform::Ref<Platform::TextLabel> label;
    int languageListener = 0;
};
