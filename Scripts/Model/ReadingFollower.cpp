// SPDX-License-Identifier: GPL-3.0-or-later
#include "Scripts/Model/ReadingFollower.h"

#include <algorithm>

ReadingFollower::ReadingFollower(std::size_t count, std::vector<bool> canHear)
    : words(count, Word::Unread), checkable(std::move(canHear))
{
    checkable.resize(count, true);
}

void ReadingFollower::Heard(std::size_t position, double seconds)
{
    if (position >= words.size()) {
        return;
    }
    if (words[position] == Word::Unread) {
        words[position] = Word::Read;
    }
    // The words that cannot be heard go with the one after them.
    for (std::size_t before = position; before > 0 && !checkable[before - 1] && words[before - 1] == Word::Unread;
         --before) {
        words[before - 1] = Word::Read;
    }
    furthest = std::max(furthest.value_or(0), position);
    if (!first) {
        first = seconds;
    }
    lastProgress = std::max(lastProgress, seconds);
    lastHeard = std::max(lastHeard, seconds);
    helpUsed = false;
}

std::optional<std::size_t> ReadingFollower::Expected() const
{
    for (std::size_t i = furthest ? *furthest + 1 : 0; i < words.size(); ++i) {
        if (words[i] == Word::Unread) {
            return i;
        }
    }
    return std::nullopt;
}

double ReadingFollower::Quiet(double now, double lastVoice) const { return now - std::max(lastProgress, lastVoice); }

std::optional<std::size_t> ReadingFollower::HelpDue(double now, double lastVoice) const
{
    if (helpUsed || Quiet(now, lastVoice) < HELP_AFTER_SECONDS) {
        return std::nullopt;
    }
    return Expected();
}

void ReadingFollower::Helped(std::size_t position, double seconds)
{
    if (position >= words.size()) {
        return;
    }
    if (words[position] == Word::Unread) {
        words[position] = Word::Helped;
    }
    furthest = std::max(furthest.value_or(0), position);
    if (!first) {
        first = seconds;
    }
    lastProgress = std::max(lastProgress, seconds);
    helpUsed = true;
}

bool ReadingFollower::Finished(double now, double lastVoice) const
{
    return !Expected() || now - std::max(lastHeard, lastVoice) >= END_AFTER_SECONDS;
}

std::size_t ReadingFollower::ReadCount() const { return static_cast<std::size_t>(std::count(words.begin(), words.end(), Word::Read)); }

std::size_t ReadingFollower::HelpedCount() const
{
    return static_cast<std::size_t>(std::count(words.begin(), words.end(), Word::Helped));
}

std::size_t ReadingFollower::SkippedCount() const
{
    if (!furthest) {
        return 0;
    }
    return static_cast<std::size_t>(std::count(words.begin(), words.begin() + static_cast<long>(*furthest), Word::Unread));
}

double ReadingFollower::Seconds() const { return first ? std::max(0.0, lastProgress - *first) : 0.0; }

double ReadingFollower::WordsCorrectPerMinute() const
{
    // A reading of a word or two has no rate worth the name.
    double seconds = Seconds();
    return seconds >= 1.0 ? static_cast<double>(ReadCount()) * 60.0 / seconds : 0.0;
}
