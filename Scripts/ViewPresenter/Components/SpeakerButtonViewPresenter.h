// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/Core/Behaviour.h"
#include "Platform/Core/FieldDeclarations.h"
#include "Platform/Core/Handle.h"
#include "Platform/Ui/Button.h"
#include "Platform/Ui/TextLabel.h"

// A speaker beside a text of a level: a touch reads the text aloud (or stops
// it), lighting each word as it is heard. The speaker is there only while
// reading aloud is switched on and a voice is installed (it shows by itself
// when a browser's voices arrive late). A second touch
// within an input guard's time of the one that started the voice is a
// bouncing finger, not a wish to stop it, and is ignored.
class SpeakerButtonViewPresenter : public Platform::Behaviour {
public:
    static void Describe(Platform::FieldList<SpeakerButtonViewPresenter>& fields);

    // Shows or hides the speaker by the setting; the panels call it when they open.
    void Refresh();
    Platform::TextLabel* Text() const { return text.Get(); }

protected:
    void OnCreated() override;
    void OnDestroyed() override;

private:
    void OnClick();

    Platform::Ref<Platform::Button> button;
    Platform::Ref<Platform::TextLabel> text;
    double startedAt = -1.0;  // engine time of the touch that started the voice
    int availabilityListener = 0;
};
