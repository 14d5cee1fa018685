// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// How a play of a level is scored.
enum class LevelScoring {
    // Touch the right option among others: every wrong one touched costs a
    // star and is switched off; the most stars are one per wrong option.
    WrongTouchCostsAStar,
    // One try per question: each right answer earns a star; the most stars
    // are one per question.
    RightAnswerEarnsAStar,
    // Touch tiles in order until all are placed: every wrong tile touched
    // costs a star (down to none) and goes back; the most stars are three,
    // whatever the number of tiles.
    WrongTileCostsAStar,
};
