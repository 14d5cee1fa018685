// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/Speech/SpokenWords.h"

#include <algorithm>
#include <cstdint>
#include <optional>

namespace Platform {

namespace {

// Finds the words of a text and works out when each is spoken. Split decodes the UTF-8 into code
// points and groups them into ranges, Align turns those ranges and the synthesiser's events into
// one start time per word, and WordAt searches these times. Nothing is kept between calls. Words
// must stay in text order, because Align reads their index as order in time and WordAt needs times
// that do not fall.
struct CodePoint {
    char32_t value;
    std::size_t begin;
    std::size_t end;
};

// Every byte ends up in some code point, so ranges cover the text without gaps even when it is
// malformed. A stray continuation byte or invalid lead counts as one character.
std::vector<CodePoint> Decode(std::string_view text)
{
    std::vector<CodePoint> points;
    std::size_t at = 0;
    while (at < text.size()) {
        unsigned char lead = static_cast<unsigned char>(text[at]);
        std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 1;
        // The mask keeps the lead byte's payload: for C3 A9 it is 0x1F, leaving 3, and 3 << 6 |
        // 0x29 gives U+00E9.
        char32_t value = length == 1 ? lead : lead & (0x7F >> length);
        std::size_t end = std::min(text.size(), at + length);
        for (std::size_t i = at + 1; i < end; ++i) {
            unsigned char next = static_cast<unsigned char>(text[i]);
            if ((next & 0xC0) != 0x80) {
                end = i;  // a broken sequence: what was read so far counts as one character
                break;
            }
            value = value << 6 | (next & 0x3F);
        }
        points.push_back({value, at, end});
        at = end;
    }
    return points;
}

bool IsJoiner(char32_t c) { return c == U'\'' || c == U'\u2019' || c == U'-' || c == U'\u2010' || c == U'\u2011'; }

bool IsWordCharacter(char32_t c)
{
    if (c < 0x80) {
        return (c >= U'0' && c <= U'9') || (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z');
    }
    // Latin-1 punctuation and symbols, general punctuation (dashes, quotes,
    // ellipsis) and spaces are not part of words; letters of every script are.
    if (c <= 0xBF) {
        // The letters among these symbols: ª, µ and º.
        return c == 0xAA || c == 0xB5 || c == 0xBA;
    }
    if (c == 0xD7 || c == 0xF7) {
        return false;
    }
    if ((c >= 0x2000 && c <= 0x206F) || (c >= 0x3000 && c <= 0x303F) || c == 0xFEFF) {
        return false;
    }
    // Whatever was not ruled out counts, so symbols such as € are word characters too.
    return true;
}

}  // namespace

std::vector<WordRange> SpokenWords::Split(std::string_view text)
{
    std::vector<CodePoint> points = Decode(text);
    std::vector<WordRange> words;
    std::optional<std::size_t> start;
    // Runs one step past the last code point, so that a word reaching the end of the text is
    // closed by the same branch.
    for (std::size_t i = 0; i <= points.size(); ++i) {
        bool inWord = i < points.size() && IsWordCharacter(points[i].value);
        // A joiner counts only inside an open word and directly before another word character:
        // "l'arche" stays whole, "dogs' " ends before the apostrophe, and "a--b" is two words.
        if (!inWord && start && i < points.size() && IsJoiner(points[i].value) && i + 1 < points.size() &&
            IsWordCharacter(points[i + 1].value)) {
            inWord = true;
        }
        if (inWord && !start) {
            start = i;
        } else if (!inWord && start) {
            words.push_back({points[*start].begin, points[i - 1].end, *start, i});
            start.reset();
        }
    }
    return words;
}

// Works in three passes: place the events, drop times that run backwards, then fill the gaps
// between the known times.
std::vector<double> SpokenWords::Align(const std::vector<WordRange>& words, const std::vector<WordEvent>& events,
                                       double length)
{
    constexpr double kUnknown = -1.0;
    std::vector<double> starts(words.size(), kUnknown);
    double latest = 0.0;
    for (const WordEvent& event : events) {
        // The first word ending after the event's position is taken, so an event on a space or
        // opening mark goes to the word that follows. Events past the last word are dropped.
        auto word = std::find_if(words.begin(), words.end(),
                                 [&](const WordRange& range) { return range.endCharacter > event.character; });
        if (word == words.end()) {
            continue;
        }
        double& start = starts[static_cast<std::size_t>(word - words.begin())];
        // Time never goes back: an event earlier than one already placed is
        // a repeat at the same spot, not a new word.
        if (start == kUnknown && event.seconds >= latest) {
            start = event.seconds;
            latest = event.seconds;
        }
    }
    // Known starts must rise with the words; drop any that would not.
    double floor = 0.0;
    // Events may step back in the text: word 2 at 1.0 s and then word 0 at 1.5 s both pass the
    // check above. Here word 2 loses its time and is interpolated instead.
    for (double& start : starts) {
        if (start != kUnknown) {
            if (start < floor) {
                start = kUnknown;
            } else {
                floor = start;
            }
        }
    }
    // Weight of the words [from, to): their characters plus one each for the gap after them.
    auto characters = [&](std::size_t from, std::size_t to) {
        double count = 0;
        for (std::size_t i = from; i < to; ++i) {
            count += static_cast<double>(words[i].endCharacter - words[i].firstCharacter) + 1.0;
        }
        return count;
    };
    std::size_t i = 0;
    double previousStart = 0.0;
    std::size_t previousIndex = 0;
    bool havePrevious = false;
    while (i < words.size()) {
        if (starts[i] != kUnknown) {
            previousStart = starts[i];
            previousIndex = i;
            havePrevious = true;
            ++i;
            continue;
        }
        std::size_t next = i;
        while (next < words.size() && starts[next] == kUnknown) {
            ++next;
        }
        // The span starts at the last word with a known time, whose own characters take up part of
        // it.
        std::size_t from = havePrevious ? previousIndex : i;
        double fromTime = havePrevious ? previousStart : 0.0;
        double toTime = 0.0;
        std::size_t to = next;
        if (next < words.size()) {
            toTime = starts[next];
        } else if (length > fromTime) {
            toTime = length;
        } else if (havePrevious && previousIndex > 0) {
            // Seconds per unit of weight so far: a last known start of 3.0 s after a weight of 12
            // gives 0.25. The check on previousIndex keeps the divisor above zero.
            double rate = previousStart / characters(0, previousIndex);
            toTime = fromTime + rate * characters(from, words.size());
        } else {
            // No rate can be had, so the remaining words share one time. SpeechReader holds back
            // words beyond the last event while the length is unknown.
            toTime = fromTime;
        }
        double span = characters(from, to);
        for (std::size_t k = i; k < next; ++k) {
            // For "one three go" with starts known at 1.0 and 2.0 for the outer words, the weights
            // are 4 and 6, so "three" starts at 1.0 + 4 / 10 = 1.4.
            double share = span > 0 ? characters(from, k) / span : 0.0;
            starts[k] = fromTime + (toTime - fromTime) * share;
        }
        i = next;
    }
    return starts;
}

int SpokenWords::WordAt(const std::vector<double>& starts, double seconds)
{
    // With starts 0, 0.4 and 0.8, 0.4 seconds gives word 1. Of words sharing a start the last
    // wins, and an empty list gives -1.
    auto after = std::upper_bound(starts.begin(), starts.end(), seconds);
    return static_cast<int>(after - starts.begin()) - 1;
}

}  // namespace Platform
