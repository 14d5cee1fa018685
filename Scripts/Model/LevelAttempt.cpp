// SPDX-License-Identifier: GPL-3.0-or-later
#include "Scripts/Model/LevelAttempt.h"

#include "Scripts/Model/Level.h"

#include <algorithm>

// Scores one play from three numbers: the touches counted, the wrong ones among them, and the most
// stars. Count alone changes a play once it is constructed, and Stars() works its result out
// afresh on each call.
int LevelAttempt::MostStars(LevelScoring scoring, int items)
{
    switch (scoring) {
    case LevelScoring::WrongTouchCostsAStar:
        // One option is the right one, so three options leave two wrong touches to pay for.
        return items - 1;
    case LevelScoring::RightAnswerEarnsAStar:
        return items;
    case LevelScoring::WrongTileCostsAStar:
        break;
    }
    return items > 0 ? TILES_STARS : 0;
}

// A first result is kept even with 0 stars, which marks the level as finished.
bool LevelAttempt::Improves(std::optional<int> best, int stars) { return !best || stars > *best; }

LevelAttempt::LevelAttempt(const Level& level) : LevelAttempt(level.Scoring(), level.GetAmountStars(), level.Steps()) {}

LevelAttempt::LevelAttempt(LevelScoring scoring, int mostStars, int steps)
    : scoring(scoring), mostStars(std::max(0, mostStars)), steps(std::max(0, steps))
{
    // Nothing to answer or place: a questions level without questions, or a
    // tiles level without tiles, is over before it starts.
    finished = (scoring == LevelScoring::RightAnswerEarnsAStar && this->mostStars == 0) ||
               (scoring == LevelScoring::WrongTileCostsAStar && this->steps == 0);
}

void LevelAttempt::TouchRight() { Count(true); }

void LevelAttempt::TouchWrong() { Count(false); }

void LevelAttempt::Count(bool right)
{
    if (finished) {
        return;
    }
    touches += 1;
    wrong += right ? 0 : 1;
    switch (scoring) {
    case LevelScoring::WrongTouchCostsAStar:
        // With two stars to lose, the second wrong touch ends the play at 0.
        finished = right || wrong >= mostStars;
        break;
    case LevelScoring::RightAnswerEarnsAStar:
        finished = touches >= mostStars;
        break;
    case LevelScoring::WrongTileCostsAStar:
        // Only right touches place tiles: with three tiles and four wrong touches, the play ends
        // at touch 7, since 7 - 4 = 3.
        finished = touches - wrong >= steps;
        break;
    }
}

int LevelAttempt::Stars() const
{
    if (scoring == LevelScoring::RightAnswerEarnsAStar) {
        return touches - wrong;
    }
    // Wrong tiles may outnumber the stars, so the result stops at 0.
    return std::max(0, mostStars - wrong);
}
