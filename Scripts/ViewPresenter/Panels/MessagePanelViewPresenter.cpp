// SPDX-License-Identifier: GPL-3.0-or-later
#include "Scripts/ViewPresenter/Panels/MessagePanelViewPresenter.h"

#include "Platform/Core/Fault.h"
#include "Platform/Core/SceneObject.h"
#include "Platform/Core/TypeRegistry.h"
#include "Platform/Localization/Localization.h"
#include "Platform/Ui/KeyShortcut.h"
#include "Platform/Ui/LocalizedText.h"
#include "Platform/Ui/Screen.h"
#include "Scripts/Localizations/LocalizationTerms.h"
#include "Scripts/Shared/DependencyInjection/InstanceLocator.h"

#include <utility>

using Platform::Ref;
using Platform::SceneObject;

namespace {
// Runs one shared message box that offers either a single OK button or an accept and cancel pair.
// Both show methods note the focused widget before the panel appears, then switch the parts on,
// fill in the texts, store the callbacks and focus the default button. A button press goes through
// OnClose, which empties and hides the box and hands the focus back, and only then runs the stored
// callback. Callbacks stay stored after closing until the next message of the same kind replaces
// them.
void SetShown(const Ref<SceneObject>& object, bool shown)
{
    if (object) {
        object->SetActive(shown);
    }
}

// Takes refs to components and switches the whole object that carries them. A Ref<SceneObject>
// still goes to the plain overload above, because a non-template wins over an equally good
// template.
template <class T>
void SetShown(const Ref<T>& component, bool shown)
{
    if (component) {
        component->Owner().SetActive(shown);
    }
}

// Binds the button's label to `term`, or to `usual` when no term is given.
void SetButtonTerm(const Ref<Platform::Button>& button, const std::string& term, std::string_view usual)
{
    if (auto* label = button->Owner().GetComponentInChildren<Platform::LocalizedText>(true)) {
        label->SetTerm(term.empty() ? std::string(usual) : term);
    }
}

void SetText(const Ref<Platform::TextLabel>& label, const std::string& text)
{
    label->SetText(text);
}
}  // namespace

void MessagePanelViewPresenter::Describe(Platform::FieldList<MessagePanelViewPresenter>& fields)
{
    fields.Field("grayBackground", &MessagePanelViewPresenter::grayBackground)
        .Field("panelRoot", &MessagePanelViewPresenter::panelRoot)
        .Field("titleText", &MessagePanelViewPresenter::titleText)
        .Field("descriptionText", &MessagePanelViewPresenter::descriptionText)
        .Field("okButton", &MessagePanelViewPresenter::okButton)
        .Field("acceptButton", &MessagePanelViewPresenter::acceptButton)
        .Field("cancelButton", &MessagePanelViewPresenter::cancelButton)
        .Field("closeBackground", &MessagePanelViewPresenter::closeBackground);
}

void MessagePanelViewPresenter::OnCreated()
{
    Shared::DependencyInjection::InstanceLocator::Bind<MessagePanelViewPresenter>(this);
    okButton->onClick.Bind(this, &MessagePanelViewPresenter::OnOkButton);
    acceptButton->onClick.Bind(this, &MessagePanelViewPresenter::OnAcceptButton);
    cancelButton->onClick.Bind(this, &MessagePanelViewPresenter::OnCancelButton);
}

void MessagePanelViewPresenter::ShowMessage(const std::string& title, const std::string& description, Action onButton)
{
    // Has to come before panelRoot is shown: RememberFocus stores nothing once the panel is
    // active, and OnClose would then have no widget to give the focus back to.
    RememberFocus();
    SetShown(closeBackground, true);
    SetShown(grayBackground, true);
    SetShown(panelRoot, true);
    SetShown(okButton, true);
    SetShown(acceptButton, false);
    SetShown(cancelButton, false);
    // An empty title falls back to the standard one here; ShowDecisionMessage uses its title as
    // given.
    SetText(titleText, title.empty() ? Platform::Localization::Term(std::string(LocalizationTerms::MESSAGE_PANEL_TITLE)) : title);
    SetText(descriptionText, description);
    onOkButton = std::move(onButton);
    FocusDefault(okButton);
}

void MessagePanelViewPresenter::ShowDecisionMessage(const std::string& title, const std::string& description, Action onAccept,
                                                    Action onCancel, const std::string& acceptTerm, const std::string& cancelTerm,
                                                    Answer defaultAnswer)
{
    const bool cancelIsDefault = defaultAnswer == Answer::Cancel;
    // With Answer::Cancel the pairs are (accept, false) and (cancel, true), so just one of the two
    // shortcuts is the default. Both are set on each call because the box is shared and the
    // previous question may have chosen the other button.
    for (const auto& [button, isDefault] : {std::pair{acceptButton, !cancelIsDefault}, std::pair{cancelButton, cancelIsDefault}}) {
        if (auto* shortcut = button->Owner().GetComponent<Platform::KeyShortcut>(); STORY_PRESENT(shortcut)) {
            shortcut->SetDefault(isDefault);
        }
    }
    SetButtonTerm(acceptButton, acceptTerm, "message_panel_accept");
    SetButtonTerm(cancelButton, cancelTerm, "message_panel_cancel");
    RememberFocus();
    SetShown(grayBackground, true);
    SetShown(panelRoot, true);
    SetShown(okButton, false);
    SetShown(acceptButton, true);
    SetShown(cancelButton, true);
    SetText(titleText, title);
    SetText(descriptionText, description);
    // Either callback may be null: an empty std::function tests false in the button handler, and
    // the press then only closes the box.
    onAcceptButton = std::move(onAccept);
    onCancelButton = std::move(onCancel);
    FocusDefault(cancelIsDefault ? cancelButton : acceptButton);
}

void MessagePanelViewPresenter::FocusDefault(const Ref<Platform::Button>& button)
{
    if (Platform::Screen* screen = Platform::Screen::Current()) {
        screen->Navigator().FocusForLastInput(button.Get());
    }
}

void MessagePanelViewPresenter::OnClose()
{
    SetText(titleText, "");
    SetText(descriptionText, "");
    SetShown(grayBackground, false);
    SetShown(panelRoot, false);
    SetShown(closeBackground, false);
    // The panel is already inactive here, so a callback that opens the box again lets
    // RememberFocus store a widget afresh.
    if (Platform::Screen* screen = Platform::Screen::Current(); screen && focusBefore) {
        screen->Navigator().FocusForLastInput(focusBefore.Get());
    }
    // Forgotten after use, so that a Close() on a box that is not open leaves the focus where it
    // is.
    focusBefore = nullptr;
}

void MessagePanelViewPresenter::RememberFocus()
{
    Platform::Screen* screen = Platform::Screen::Current();
    // A second message shown while the box is still open keeps the widget from the first;
    // otherwise one of the box's own buttons could be remembered.
    if (screen && !panelRoot->ActiveSelf()) {
        focusBefore = screen->Navigator().Focused();
    }
}

// Each runs a copy of its callback: the callback may show the panel again
// and so replace the one that is running.
void MessagePanelViewPresenter::OnOkButton()
{
    OnClose();
    if (Action callback = onOkButton) {
        callback();
    }
}

void MessagePanelViewPresenter::OnAcceptButton()
{
    OnClose();
    if (Action callback = onAcceptButton) {
        callback();
    }
}

void MessagePanelViewPresenter::OnCancelButton()
{
    OnClose();
    if (Action callback = onCancelButton) {
        callback();
    }
}

STORY_COMPONENT(MessagePanelViewPresenter, "MessagePanelViewPresenter")
