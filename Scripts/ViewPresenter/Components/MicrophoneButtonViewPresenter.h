// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/Core/Behaviour.h"
#include "Platform/Core/FieldDeclarations.h"
#include "Platform/Core/Handle.h"
#include "Platform/Ui/Button.h"
#include "Platform/Ui/ImageWidget.h"
#include "Platform/Ui/TextLabel.h"

struct ReadingResult;

// The microphone beside a text the child reads (on a card that holds both):
// a touch starts listening to the child read the text (or stops it). The
// button is lit while the microphone listens and shows only when "Listen to
// me read" is on and the language has a speech model. At the end the child
// hears a cheer and reads "You read N of M words".
class MicrophoneButtonViewPresenter : public Platform::Behaviour {
public:
    static void Describe(Platform::FieldList<MicrophoneButtonViewPresenter>& fields);

    void Refresh();

protected:
    void OnCreated() override;
    void OnEnabled() override;
    void OnFrame() override;

private:
    void OnClick();
    void OnResult(const ReadingResult& result);
    void OnProblem(const std::string& problem);

    Platform::Ref<Platform::Button> button;
    Platform::Ref<Platform::ImageWidget> face;
    Platform::Ref<Platform::TextLabel> text;
    Platform::Color idleColor{0.55f, 0.36f, 0.84f, 1.0f};
    Platform::Color listeningColor{0.95f, 0.27f, 0.36f, 1.0f};
    bool shownListening = false;
};
