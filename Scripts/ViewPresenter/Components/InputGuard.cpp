// SPDX-License-Identifier: GPL-3.0-or-later
#include "Scripts/ViewPresenter/Components/InputGuard.h"

#include "Platform/Core/TypeRegistry.h"
#include "Scripts/Shared/Extensions/ActionExtensions.h"

// Raises and drops a cover object, either by hand or with a timer that drops it and then runs a
// follow-up. Each new block first cancels the timer still running, so an older follow-up cannot
// run during a newer block.
void InputGuard::Describe(Platform::FieldList<InputGuard>& fields)
{
    fields.Field("cover", &InputGuard::cover).Field("holdSeconds", &InputGuard::holdSeconds);
}

void InputGuard::SetCovered(bool covered)
{
    cover->SetActive(covered);
}

void InputGuard::Hold() { BlockFor(holdSeconds, {}); }

void InputGuard::BlockFor(float seconds, std::function<void()> then)
{
    Block();
    if (!IsActiveAndEnabled()) {
        return;
    }
    timing = true;
    timer = StartTask(Shared::Extensions::ActionExtensions::InvokeDelayed(
        [this, then = std::move(then)] {
            // Cleared before the follow-up runs, so that a new BlockFor() from inside it does not
            // try to stop the task it is running in.
            timing = false;
            SetCovered(false);
            if (then) {
                then();
            }
        },
        Platform::WaitInstruction::ForSeconds(seconds)));
}

void InputGuard::Block()
{
    if (timing) {
        StopTask(timer);
        timing = false;
    }
    SetCovered(true);
}

void InputGuard::Release()
{
    if (timing) {
        StopTask(timer);
        timing = false;
    }
    SetCovered(false);
}

bool InputGuard::IsBlocking() const
{
    // A cover that is itself active under an inactive parent does not count as blocking.
    Platform::SceneObject* object = cover.Get();
    return object && object->ActiveInHierarchy();
}

void InputGuard::OnDisabled()
{
    timing = false;  // disabling stops the timer
    SetCovered(false);
}

STORY_COMPONENT(InputGuard, "InputGuard")
