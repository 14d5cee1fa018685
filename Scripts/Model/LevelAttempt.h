// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Scripts/Model/LevelScoring.h"

#include <optional>

class Level;

// One play of one level, scored by its kind's rule: the touches or answers
// so far and the stars they give. A touch or answer after the play ended
// changes nothing.
//
// A selection (WrongTouchCostsAStar) starts with its most stars; each wrong
// option touched costs one, and the play ends at the right option or when
// no star is left. A questions level (RightAnswerEarnsAStar) has one try
// per question; each right answer earns a star, and the play ends with the
// last question. A tiles level (WrongTileCostsAStar) starts with its most
// stars; each wrong tile costs one down to none, and the play ends when the
// last tile is placed: a word is always built to its end.
class LevelAttempt {
public:
    // The most stars a level gives with `items` options (a selection) or
    // questions. A selection without options gives -1, as it always has:
    // there is nothing to touch.
    static int MostStars(LevelScoring scoring, int items);
    // The stars of a tiles level with at least one tile.
    static constexpr int TILES_STARS = 3;
    // Whether a result of `stars` is kept over the best so far (none: the
    // level was never finished). The best is never lowered.
    static bool Improves(std::optional<int> best, int stars);

    // A play of `level`, scored as its kind is.
    explicit LevelAttempt(const Level& level);
    // `steps`: the right touches a tiles level takes (one per tile).
    LevelAttempt(LevelScoring scoring, int mostStars, int steps = 1);

    void TouchRight();
    void TouchWrong();

    bool Finished() const { return finished; }
    // A selection: the stars still to be won (the result once finished).
    // A questions level: the right answers so far (the result once finished).
    int Stars() const;
    // Touches or answers that counted, and the wrong ones among them.
    int Touches() const { return touches; }
    int WrongTouches() const { return wrong; }

private:
    void Count(bool right);

    LevelScoring scoring;
    int mostStars;
    int steps;
    int touches = 0;
    int wrong = 0;
    bool finished = false;
};
