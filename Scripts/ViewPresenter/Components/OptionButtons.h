// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/Ui/Button.h"
#include "Scripts/Shared/Extensions/ListExtensions.h"
#include "Scripts/ViewPresenter/Components/OptionFeedback.h"

#include <cstddef>
#include <vector>

// The answer buttons of a level or a question. They keep their places on
// screen; each deal shuffles which one gets which answer, so the right
// answer (always the content's first) lands on a random button. A button the
// answers do not need is hidden, so it can neither show nor answer what an
// earlier deal gave it.
namespace OptionButtons {

// Shuffles `options` and deals `count` answers: each of the first `count`
// options is shown, live and in its normal look, calls onPick(option, right)
// when touched for as long as `owner` lives, and gets its answer from
// fill(option, index); the others are hidden.
template <class Option, class Owner, class Pick, class Fill>
void Deal(std::vector<Option>& options, std::size_t count, Owner* owner, Pick onPick, Fill fill)
{
    ListExtensions::Shuffle(options);
    for (std::size_t i = 0; i < options.size(); ++i) {
        const Option& option = options[i];
        Platform::Button& button = *option.Button();
        button.Owner().SetActive(i < count);
        if (i >= count) {
            continue;
        }
        button.onClick.RemoveAllListeners();
        button.SetInteractable(true);
        OptionFeedback::Show(option.Animator(), OptionFeedback::RESET_TRIGGER);
        button.onClick.Bind(owner, [onPick, option, right = i == 0] { onPick(option, right); });
        fill(option, i);
    }
}

}  // namespace OptionButtons
