// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/Core/Behaviour.h"
#include "Platform/Core/FieldDeclarations.h"
#include "Platform/Core/Handle.h"
#include "Platform/Core/SceneObject.h"

#include <functional>

// Keeps a child's quick taps from skipping what it was meant to see: while
// the guard is up, an invisible cover over the whole screen takes every
// touch. Hold() raises it for `holdSeconds` (a new question, the finish
// card, a screen opening); BlockFor() for as long as an answer's feedback
// plays, then runs what comes next; Block() keeps it up until Release() or
// the next Hold() (a screen closing). A hidden screen drops its guard, and
// what was to come after a feedback does not come.
class InputGuard : public Platform::Behaviour {
public:
    // How long a screen's guard holds unless its scene says otherwise: longer
    // than a bouncing finger's second touch, shorter than a deliberate one.
    static constexpr float DEFAULT_HOLD_SECONDS = 0.4f;

    static void Describe(Platform::FieldList<InputGuard>& fields);

    void Hold();
    void BlockFor(float seconds, std::function<void()> then);
    void Block();
    void Release();
    bool IsBlocking() const;
    float HoldSeconds() const { return holdSeconds; }

protected:
    void OnDisabled() override;

private:
    void SetCovered(bool covered);

    Platform::Ref<Platform::SceneObject> cover;
    float holdSeconds = DEFAULT_HOLD_SECONDS;
    Platform::FrameTaskId timer;
    bool timing = false;
};
