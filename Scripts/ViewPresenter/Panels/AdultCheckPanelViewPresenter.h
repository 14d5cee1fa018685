// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/Core/Behaviour.h"
#include "Platform/Core/FieldDeclarations.h"
#include "Platform/Core/Handle.h"
#include "Platform/Ui/Button.h"
#include "Platform/Ui/TextInputField.h"
#include "Platform/Ui/TextLabel.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

// The parents' gate: asks for the sum of two random numbers and runs the
// caller's success action only on the right answer. Whatever is typed is
// read as a number and never used otherwise; the gate closes after every
// answer, so each request draws new numbers.
class AdultCheckPanelViewPresenter : public Platform::Behaviour {
public:
    using Action = std::function<void()>;

    // Both addends are drawn from this range (the upper bound excluded).
    static constexpr int MIN_NUMBER = 11;
    static constexpr int MAX_NUMBER_EXCLUDED = 199;

    void ShowAdultCheck(Action onSuccess, Action onFailure);

    int FirstNumber() const { return firstNumber; }
    int SecondNumber() const { return secondNumber; }

    // The standard reading of a signed decimal 32-bit number: blanks around
    // it and one leading sign are allowed; anything else gives none.
    static std::optional<std::int32_t> ParseAnswer(const std::string& text);

    static void Describe(Platform::FieldList<AdultCheckPanelViewPresenter>& fields);

protected:
    void OnCreated() override;

private:
    void OnRespondButton();
    void OnCancelButton();
    void Close();

    Platform::Ref<Platform::SceneObject> panelRoot;
    Platform::Ref<Platform::TextLabel> descriptionText;
    Platform::Ref<Platform::TextInputField> responseInputField;
    Platform::Ref<Platform::Button> grayOverlayButton;
    Platform::Ref<Platform::Button> cancelButton;
    Platform::Ref<Platform::Button> respondButton;
    Platform::Ref<Platform::SceneObject> closeBackground;
    Action onSuccess;
    Action onFailure;
    std::int32_t firstNumber = 0;
    std::int32_t secondNumber = 0;
};
