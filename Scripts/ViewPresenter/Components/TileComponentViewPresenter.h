// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/Animation/AnimationController.h"
#include "Platform/Core/Behaviour.h"
#include "Platform/Core/FieldDeclarations.h"
#include "Platform/Core/Handle.h"
#include "Platform/Ui/Button.h"
#include "Platform/Ui/TextLabel.h"

#include <functional>
#include <string>

// One tile of a word or a sentence: a letter, a syllable or a word the
// child touches to put it in the next slot. A tile in its slot leaves the
// tray (it shows there no more and takes no touch); a wrong one shakes and
// stays where it was.
class TileComponentViewPresenter : public Platform::Behaviour {
public:
    static constexpr const char* SHAKE_TRIGGER = "Wrong";
    static constexpr const char* PLACED_TRIGGER = "Placed";
    static constexpr const char* RESET_TRIGGER = "Reset";

    static void Describe(Platform::FieldList<TileComponentViewPresenter>& fields);

    // Shows `text` in the tray; `touched` hears each touch while it is there.
    void Setup(const std::string& text, std::function<void(TileComponentViewPresenter&)> touched);
    void Place(int slot);
    void Shake();

    const std::string& Text() const;
    // The slot it was put in, from 1; 0 while it is in the tray.
    int Slot() const { return slot; }
    Platform::Button* Button() const { return button.Get(); }

protected:
    void OnCreated() override;

private:
    void Send(const char* trigger);

    Platform::Ref<Platform::Button> button;
    Platform::Ref<Platform::TextLabel> text;
    Platform::Ref<Platform::AnimationController> animator;
    std::function<void(TileComponentViewPresenter&)> onTouched;
    int slot = 0;
};
