// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/Ui/TextRuns.h"

#include <algorithm>
#include <optional>

namespace Platform {

namespace {

// Cuts a line of UTF-8 text into runs of one direction and script, with pictographs apart, and
// works out the order to draw them in. Code points are decoded one by one, classified through the
// range tables and gathered into items, with marks folded into the item before them. Split then
// settles the directions that digits and neutrals lack, next the scripts, which are sought only
// among neighbours of the same direction, and last merges like neighbours. VisualOrder takes the
// finished runs and a base direction from its caller. Nothing is kept between calls.
enum class Kind { Letter, Digit, Neutral, Emoji, Mark };

// One code point with the marks that follow it, as the half-open byte range from begin to end.
// Classify leaves the range at zero and Items sets it.
struct Item {
    std::size_t begin = 0;
    std::size_t end = 0;
    Kind kind = Kind::Neutral;
    std::optional<TextDirection> direction;  // strong letters only, until resolved
    std::string_view script;                 // empty until resolved
};

struct Range {
    char32_t first;
    char32_t last;
    std::string_view script;
};

constexpr Range kScripts[] = {
    {0x0041, 0x024F, "Latn"}, {0x0370, 0x03FF, "Grek"}, {0x0400, 0x052F, "Cyrl"}, {0x0530, 0x058F, "Armn"},
    {0x0900, 0x097F, "Deva"}, {0x0980, 0x09FF, "Beng"}, {0x0A00, 0x0A7F, "Guru"}, {0x0A80, 0x0AFF, "Gujr"},
    {0x0B80, 0x0BFF, "Taml"}, {0x0C00, 0x0C7F, "Telu"}, {0x0C80, 0x0CFF, "Knda"}, {0x0D00, 0x0D7F, "Mlym"},
    {0x0D80, 0x0DFF, "Sinh"}, {0x0E00, 0x0E7F, "Thai"}, {0x0E80, 0x0EFF, "Laoo"}, {0x0F00, 0x0FFF, "Tibt"},
    {0x1000, 0x109F, "Mymr"}, {0x10A0, 0x10FF, "Geor"}, {0x1100, 0x11FF, "Hang"}, {0x1200, 0x137F, "Ethi"},
    {0x1780, 0x17FF, "Khmr"}, {0x1E00, 0x1EFF, "Latn"}, {0x1F00, 0x1FFF, "Grek"}, {0x2C60, 0x2C7F, "Latn"},
    {0x3040, 0x309F, "Hira"}, {0x30A0, 0x30FF, "Kana"}, {0x3130, 0x318F, "Hang"}, {0x3400, 0x4DBF, "Hani"},
    {0x4E00, 0x9FFF, "Hani"}, {0xA720, 0xA7FF, "Latn"}, {0xAC00, 0xD7AF, "Hang"}, {0xFF21, 0xFF5A, "Latn"},
    {0x20000, 0x2FFFF, "Hani"},
};

// Some of these also lie in the Arabic, emoji or neutral ranges, such as the skin tones from
// U+1F3FB, so this table has to be asked before those.
constexpr Range kMarks[] = {
    {0x0300, 0x036F, ""},   {0x0483, 0x0489, ""},   {0x0591, 0x05C7, ""},   {0x0610, 0x061A, ""},
    {0x064B, 0x065F, ""},   {0x0670, 0x0670, ""},   {0x06D6, 0x06DC, ""},   {0x06DF, 0x06E4, ""},
    {0x06E7, 0x06E8, ""},   {0x06EA, 0x06ED, ""},   {0x08D3, 0x08FF, ""},   {0x1AB0, 0x1AFF, ""},
    {0x1DC0, 0x1DFF, ""},   {0x200C, 0x200D, ""},   {0x20D0, 0x20FF, ""},   {0xFE00, 0xFE0F, ""},
    {0xFE20, 0xFE2F, ""},   {0x1F3FB, 0x1F3FF, ""}, {0xE0020, 0xE007F, ""}, {0xE0100, 0xE01EF, ""},
};

constexpr Range kEmoji[] = {
    {0x231A, 0x231B, ""}, {0x23E9, 0x23FA, ""}, {0x2600, 0x27BF, ""}, {0x2B00, 0x2BFF, ""}, {0x1F000, 0x1FAFF, ""},
};

constexpr Range kNeutral[] = {
    {0x0080, 0x00BF, ""}, {0x00D7, 0x00D7, ""}, {0x00F7, 0x00F7, ""}, {0x2000, 0x2BFF, ""},
    {0x3000, 0x303F, ""}, {0xFE10, 0xFE1F, ""}, {0xFE30, 0xFE6F, ""}, {0xFF01, 0xFF20, ""},
    {0xFF3B, 0xFF40, ""}, {0xFF5B, 0xFF65, ""}, {0xFFF0, 0xFFFF, ""},
};

template <std::size_t N>
const Range* Find(const Range (&ranges)[N], char32_t c)
{
    for (const Range& range : ranges) {
        if (c >= range.first && c <= range.last) {
            return &range;
        }
    }
    return nullptr;
}

bool IsHebrew(char32_t c) { return (c >= 0x0590 && c <= 0x05FF) || (c >= 0xFB1D && c <= 0xFB4F); }

bool IsArabic(char32_t c)
{
    return (c >= 0x0600 && c <= 0x06FF) || (c >= 0x0750 && c <= 0x077F) || (c >= 0x08A0 && c <= 0x08FF) ||
           (c >= 0xFB50 && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF);
}

// The order of the tests matters because the ranges overlap: Arabic vowel marks and digits lie
// inside the block IsArabic accepts, and U+2600 is in both the emoji and the neutral table. What
// no test claims counts as a left-to-right letter, with script Zzzz when kScripts has no entry for
// it.
Item Classify(char32_t c)
{
    Item item;
    if (c < 0x80) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) {
            item.kind = Kind::Letter;
            item.direction = TextDirection::LeftToRight;
            item.script = "Latn";
        } else if (c >= '0' && c <= '9') {
            item.kind = Kind::Digit;
        }
        return item;
    }
    if (Find(kMarks, c)) {
        item.kind = Kind::Mark;
    } else if ((c >= 0x0660 && c <= 0x0669) || (c >= 0x06F0 && c <= 0x06F9)) {
        item.kind = Kind::Digit;
    } else if (IsHebrew(c) || IsArabic(c)) {
        item.kind = Kind::Letter;
        item.direction = TextDirection::RightToLeft;
        item.script = IsHebrew(c) ? "Hebr" : "Arab";
    } else if (Find(kEmoji, c)) {
        item.kind = Kind::Emoji;
    } else if (!Find(kNeutral, c)) {
        item.kind = Kind::Letter;
        item.direction = TextDirection::LeftToRight;
        const Range* script = Find(kScripts, c);
        item.script = script ? script->script : std::string_view("Zzzz");
    }
    return item;
}

std::vector<Item> Items(std::string_view line)
{
    std::vector<Item> items;
    for (std::size_t offset = 0; offset < line.size();) {
        std::size_t length = 1;
        char32_t c = TextRuns::Decode(line, offset, length);
        Item item = Classify(c);
        // A mark widens the item before it, so a letter and its accent can't land in different
        // runs: "e" followed by U+0301 is one item of bytes 0 to 3.
        if (item.kind == Kind::Mark && !items.empty()) {
            items.back().end = offset + length;
        } else {
            // A mark that opens the line has nothing to join and is treated like punctuation.
            if (item.kind == Kind::Mark) {
                item.kind = Kind::Neutral;
            }
            item.begin = offset;
            item.end = offset + length;
            items.push_back(item);
        }
        offset += length;
    }
    return items;
}

// How an item counts for the neutrals around it: digits as right to left,
// so that spaces between Arabic words and numbers stay in the Arabic part.
std::optional<TextDirection> Influence(const Item& item)
{
    if (item.kind == Kind::Digit) {
        return TextDirection::RightToLeft;
    }
    return item.direction;
}

TextDirection BaseOf(const std::vector<Item>& items)
{
    for (const Item& item : items) {
        if (item.kind == Kind::Letter) {
            return *item.direction;
        }
    }
    return TextDirection::LeftToRight;
}

}  // namespace

// `offset` must be less than the text's size, since the lead byte is read without a check. The
// bytes E2 82 AC give 2, then 0x82, then 0x20AC, with length 3.
char32_t TextRuns::Decode(std::string_view text, std::size_t offset, std::size_t& length)
{
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char lead = byte(offset);
    length = 1;
    if (lead < 0x80) {
        return lead;
    }
    // Continuation bytes and the leads 0xC0 and 0xC1 get 0. Leads from 0xF8 up come out as 3 here
    // and are turned away by the next test, as is a sequence cut short by the end of the text.
    std::size_t count = lead >= 0xF0 && lead < 0xF8 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
    if (count == 0 || (lead >= 0xF8) || offset + count > text.size()) {
        return 0xFFFD;
    }
    // Keeps the lead's payload bits: five for a count of 2, four for 3, three for 4.
    char32_t c = lead & (0x7F >> count);
    for (std::size_t i = 1; i < count; ++i) {
        // `length` is still 1 here, so a caller goes on at the very next byte and a broken
        // sequence doesn't swallow a good character after it.
        if ((byte(offset + i) & 0xC0) != 0x80) {
            return 0xFFFD;
        }
        c = (c << 6) | (byte(offset + i) & 0x3F);
    }
    length = count;
    return c;
}

bool TextRuns::JoinsPrevious(char32_t c) { return Find(kMarks, c) != nullptr; }

TextDirection TextRuns::BaseDirection(std::string_view line) { return BaseOf(Items(line)); }

std::vector<TextRun> TextRuns::Split(std::string_view line)
{
    std::vector<Item> items = Items(line);
    const TextDirection base = BaseOf(items);
    // Digits read left to right; neutrals and pictographs take the direction
    // on both sides when it agrees, else the line's.
    for (std::size_t i = 0; i < items.size();) {
        if (items[i].kind == Kind::Digit) {
            items[i++].direction = TextDirection::LeftToRight;
            continue;
        }
        if (items[i].direction) {
            ++i;
            continue;
        }
        std::size_t last = i;
        while (last < items.size() && !Influence(items[last])) {
            ++last;
        }
        // The item before the stretch is a letter or a digit, since the stretch would otherwise
        // have begun earlier, so the optional holds a value. The line's direction stands in at
        // either end. For a space between a Latin and a Hebrew word the two sides differ, and it
        // takes `base`.
        TextDirection before = i == 0 ? base : *Influence(items[i - 1]);
        TextDirection after = last == items.size() ? base : *Influence(items[last]);
        for (std::size_t k = i; k < last; ++k) {
            items[k].direction = before == after ? before : base;
        }
        i = last;
    }
    // What has no script of its own takes that of its neighbour of the same
    // direction, before or else after it.
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (!items[i].script.empty() || items[i].kind == Kind::Emoji) {
            continue;
        }
        // Stops at the first change of direction, so a space resolved as right to left can't pick
        // up a Latin script.
        for (std::size_t k = i; k-- > 0 && items[k].direction == items[i].direction;) {
            if (!items[k].script.empty() && items[k].kind != Kind::Emoji) {
                items[i].script = items[k].script;
                break;
            }
        }
        // Runs only when nothing before gave a script, as for the digits that open "12 abc", which
        // become Latn.
        for (std::size_t k = i + 1; items[i].script.empty() && k < items.size() && items[k].direction == items[i].direction;
             ++k) {
            if (!items[k].script.empty() && items[k].kind != Kind::Emoji) {
                items[i].script = items[k].script;
            }
        }
    }
    std::vector<TextRun> runs;
    for (const Item& item : items) {
        // Pictographs and lone punctuation are common to all scripts.
        std::string_view script = item.kind == Kind::Emoji || item.script.empty() ? std::string_view("Zyyy") : item.script;
        TextRun run{item.begin, item.end, *item.direction, script, item.kind == Kind::Emoji};
        // Items touch end to start, so widening the last run leaves no gap. "Hi 5" ends as a
        // single Latn run of bytes 0 to 4.
        if (!runs.empty() && runs.back().direction == run.direction && runs.back().script == run.script &&
            runs.back().emoji == run.emoji) {
            runs.back().end = run.end;
        } else {
            runs.push_back(run);
        }
    }
    return runs;
}

std::vector<std::size_t> TextRuns::VisualOrder(const std::vector<TextRun>& runs, TextDirection base)
{
    // Embedding levels as the bidirectional algorithm gives them: left to
    // right runs even, right to left runs odd, above the line's own level.
    std::vector<int> levels;
    int highest = 0;
    for (const TextRun& run : runs) {
        int level = base == TextDirection::LeftToRight ? (run.direction == TextDirection::LeftToRight ? 0 : 1)
                                                        : (run.direction == TextDirection::RightToLeft ? 1 : 2);
        levels.push_back(level);
        highest = std::max(highest, level);
    }
    std::vector<std::size_t> order(runs.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        order[i] = i;
    }
    // Reverses each stretch at or above the level, from the highest level down. With a
    // right-to-left base and levels 1, 2, 2 the order goes from 0, 1, 2 to 0, 2, 1 and then to 1,
    // 2, 0, so the two left-to-right runs keep their own order.
    for (int level = highest; level >= 1; --level) {
        for (std::size_t i = 0; i < order.size();) {
            if (levels[order[i]] < level) {
                ++i;
                continue;
            }
            std::size_t last = i;
            while (last < order.size() && levels[order[last]] >= level) {
                ++last;
            }
            std::reverse(order.begin() + static_cast<std::ptrdiff_t>(i), order.begin() + static_cast<std::ptrdiff_t>(last));
            i = last;
        }
    }
    return order;
}

}  // namespace Platform
