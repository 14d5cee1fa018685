// SPDX-License-Identifier: GPL-3.0-or-later
#include "Scripts/Model/LevelAttempt.h"

#include "Scripts/Model/Level.h"

#include <algorithm>

int LevelAttempt::MostStars(LevelScoring scoring, int items)
{
    return scoring == LevelScoring::WrongTouchCostsAStar ? items - 1 : items;
}

bool LevelAttempt::Improves(std::optional<int> best, int stars) { return !best || stars > *best; }

LevelAttempt::LevelAttempt(const Level& level) : LevelAttempt(level.Scoring(), level.GetAmountStars()) {}

LevelAttempt::LevelAttempt(LevelScoring scoring, int mostStars) : scoring(scoring), mostStars(std::max(0, mostStars))
{
    // Nothing to answer: a questions level without questions is over before it starts.
    finished = scoring == LevelScoring::RightAnswerEarnsAStar && this->mostStars == 0;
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
    if (scoring == LevelScoring::WrongTouchCostsAStar) {
        finished = right || wrong >= mostStars;
    } else {
        finished = touches >= mostStars;
    }
}

int LevelAttempt::Stars() const
{
    if (scoring == LevelScoring::WrongTouchCostsAStar) {
        return std::max(0, mostStars - wrong);
    }
    return touches - wrong;
}
