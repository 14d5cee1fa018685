// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

// The rules of following a child reading one text aloud. Each word is
// unread, read (heard in its place) or helped (said by the game after the
// child was stuck on it). The child may skip words (they stay unread),
// repeat or go back; the expected word is the first one after the furthest
// word reached that is not done. After HELP_AFTER_SECONDS without a voice
// on the expected word, the game helps with it, once, and waits; the
// reading ends at its last word or after END_AFTER_SECONDS in which the
// child has said nothing (the game's help is not the child's voice).
// Times are seconds of sound since listening began.
class ReadingFollower {
public:
    static constexpr double HELP_AFTER_SECONDS = 3.0;
    static constexpr double END_AFTER_SECONDS = 10.0;
    enum class Word { Unread, Read, Helped };

    // `checkable[i]` false: the word cannot be heard (no pronunciation for
    // it); it counts as read once the word after it is.
    explicit ReadingFollower(std::size_t words, std::vector<bool> checkable = {});

    void Heard(std::size_t position, double seconds);
    // The word the game should say now, if help is due.
    std::optional<std::size_t> HelpDue(double now, double lastVoice) const;
    void Helped(std::size_t position, double seconds);
    // At the last word, or after the long silence.
    bool Finished(double now, double lastVoice) const;

    std::optional<std::size_t> Expected() const;
    Word At(std::size_t position) const { return words[position]; }
    std::size_t Count() const { return words.size(); }
    std::size_t ReadCount() const;
    std::size_t HelpedCount() const;
    // Words passed over: unread words before the furthest one reached.
    std::size_t SkippedCount() const;
    // From the first word heard to the last one read or helped.
    double Seconds() const;
    // Words read right per minute of that time.
    double WordsCorrectPerMinute() const;

private:
    double Quiet(double now, double lastVoice) const;

    std::vector<Word> words;
    std::vector<bool> checkable;
    std::optional<std::size_t> furthest;
    std::optional<double> first;
    double lastProgress = 0.0;  // a word read or helped
    double lastHeard = 0.0;     // a word read
    bool helpUsed = false;  // since the last word heard
};
