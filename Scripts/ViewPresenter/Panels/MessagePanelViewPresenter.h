// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/Core/Behaviour.h"
#include "Platform/Core/FieldDeclarations.h"
#include "Platform/Core/Handle.h"
#include "Platform/Ui/Button.h"
#include "Platform/Ui/Selectable.h"
#include "Platform/Ui/TextLabel.h"

#include <functional>
#include <string>

// The shared message box: a one-button message (OK) or a decision (accept
// or cancel). It is in the scene once and binds itself in the registry; the
// box is closed before a callback runs, so a callback may open it again.
class MessagePanelViewPresenter : public Platform::Behaviour {
public:
    using Action = std::function<void()>;
    // The answer that Enter gives, and that the focus starts on: a question
    // whose yes destroys something defaults to its safe no.
    enum class Answer { Accept, Cancel };

    void ShowMessage(const std::string& title, const std::string& description, Action onButton);
    // The two buttons say "message_panel_accept" and "message_panel_cancel" unless other term keys are given.
    void ShowDecisionMessage(const std::string& title, const std::string& description, Action onAccept, Action onCancel,
                             const std::string& acceptTerm = "", const std::string& cancelTerm = "",
                             Answer defaultAnswer = Answer::Accept);
    // Closes the box without running a callback (what it asked is settled otherwise).
    void Close() { OnClose(); }

    static void Describe(Platform::FieldList<MessagePanelViewPresenter>& fields);

protected:
    void OnCreated() override;

private:
    void OnClose();
    // Keeps the widget that had the focus before the box opened, which gets it back when the box closes.
    void RememberFocus();
    void FocusDefault(const Platform::Ref<Platform::Button>& button);
    void OnOkButton();
    void OnAcceptButton();
    void OnCancelButton();

    Platform::Ref<Platform::SceneObject> grayBackground;
    Platform::Ref<Platform::SceneObject> panelRoot;
    Platform::Ref<Platform::TextLabel> titleText;
    Platform::Ref<Platform::TextLabel> descriptionText;
    Platform::Ref<Platform::Button> okButton;
    Platform::Ref<Platform::Button> acceptButton;
    Platform::Ref<Platform::Button> cancelButton;
    Platform::Ref<Platform::SceneObject> closeBackground;
    Platform::Ref<Platform::Selectable> focusBefore;
    Action onOkButton;
    Action onAcceptButton;
    Action onCancelButton;
};
