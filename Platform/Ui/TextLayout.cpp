// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/Ui/TextLayout.h"

#include "Platform/Ui/UiBackend.h"

#include <algorithm>
#include <atomic>

namespace Platform {

namespace {
// Cuts UTF-8 text into lines that fit a width, measures them into a block, and traces the bytes of
// those lines back to the text they came from. Make is the main path: BreakLines splits at
// newlines, BreakParagraph wraps each piece, and the widths and heights are then added up.
// Wrapping drops and merges spaces, so a line's bytes no longer match the text's, and
// SourceOffsets recovers the link. Block ids come from this one atomic counter, so Make calls on
// different threads get different ids.
std::atomic<std::uint64_t> nextBlockId{1};

// Skips the continuation bytes, whose top bits are 10, so a two-byte "é" is passed in one step. It
// moves at least one byte even in malformed text, which keeps the calling loops from stalling.
std::size_t NextCharacter(std::string_view text, std::size_t at)
{
    ++at;
    while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) {
        ++at;
    }
    return at;
}

void BreakParagraph(std::string_view paragraph, const TextStyle& style, float maxWidth, TextMetrics& metrics,
                    std::vector<std::string>& lines)
{
    // A negative width means no wrapping: the paragraph stays whole, with its spaces as typed.
    if (maxWidth < 0.0f) {
        lines.emplace_back(paragraph);
        return;
    }
    std::string line;
    std::size_t at = 0;
    while (at <= paragraph.size()) {
        std::size_t space = paragraph.find(' ', at);
        std::string_view word = paragraph.substr(at, space == std::string_view::npos ? std::string_view::npos : space - at);
        // One past the end stops the loop. Position size() itself is still visited, after a
        // trailing space or in an empty paragraph, and gives an empty word.
        at = space == std::string_view::npos ? paragraph.size() + 1 : space + 1;
        if (word.empty()) {
            // Empty words come from leading, trailing or repeated spaces, which wrapping thus
            // removes.
            continue;
        }
        std::string candidate = line.empty() ? std::string(word) : line + " " + std::string(word);
        if (metrics.Width(style, candidate) <= maxWidth) {
            line = std::move(candidate);
            continue;
        }
        if (!line.empty()) {
            lines.push_back(std::move(line));
            line.clear();
        }
        if (metrics.Width(style, word) <= maxWidth) {
            line = std::string(word);
            continue;
        }
        // A word longer than a line: as many characters as fit on each line.
        std::size_t start = 0;
        while (start < word.size()) {
            // One character is taken without measuring, so even a width too narrow for it makes
            // progress.
            std::size_t end = NextCharacter(word, start);
            while (end < word.size()) {
                std::size_t further = NextCharacter(word, end);
                if (metrics.Width(style, word.substr(start, further - start)) > maxWidth) {
                    break;
                }
                end = further;
            }
            if (end >= word.size()) {
                // The tail stays open so the next word can join it: if three characters fit,
                // "abcdefgh" gives "abc" and "def", and "gh" begins the next line.
                line = std::string(word.substr(start));
            } else {
                lines.emplace_back(word.substr(start, end - start));
            }
            start = end;
        }
    }
    // Pushed even when empty, so a blank paragraph keeps its line.
    lines.push_back(std::move(line));
}
}  // namespace

std::vector<std::string> TextLayout::BreakLines(std::string_view text, const TextStyle& style, float maxWidth,
                                                TextMetrics& metrics)
{
    std::vector<std::string> lines;
    std::size_t at = 0;
    for (;;) {
        std::size_t end = text.find('\n', at);
        std::string_view paragraph = text.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at);
        // Text with "\r\n" endings leaves the "\r" on the paragraph, where it would be measured
        // and drawn.
        if (!paragraph.empty() && paragraph.back() == '\r') {
            paragraph.remove_suffix(1);
        }
        BreakParagraph(paragraph, style, maxWidth, metrics, lines);
        if (end == std::string_view::npos) {
            break;
        }
        // After a final newline this equals the text's size, so "a\n" gives "a" and an empty line.
        at = end + 1;
    }
    return lines;
}

std::shared_ptr<TextBlock> TextLayout::Make(std::string_view text, const TextStyle& style, float maxWidth,
                                            float lineSpacing, HorizontalAlignment alignment, TextMetrics& metrics)
{
    auto block = std::make_shared<TextBlock>();
    block->id = nextBlockId++;
    block->style = style;
    block->alignment = alignment;
    block->lines = BreakLines(text, style, maxWidth, metrics);
    block->lineHeight = metrics.LineHeight(style) * lineSpacing;
    for (auto& line : block->lines) {
        float width = metrics.Width(style, line);
        block->lineWidths.push_back(width);
        block->width = std::max(block->width, width);
    }
    // There is at least one line, even for empty text, so an empty label still measures one line
    // high.
    block->height = block->lineHeight * static_cast<float>(block->lines.size());
    return block;
}

std::size_t TextLayout::BytesOfCharacters(std::string_view text, std::size_t count)
{
    std::size_t at = 0;
    while (count > 0 && at < text.size()) {
        at = NextCharacter(text, at);
        --count;
    }
    // A count beyond the text gives its full size; two characters of "né!" are 3 bytes.
    return std::min(at, text.size());
}

std::size_t TextLayout::CharacterCount(std::string_view text)
{
    std::size_t count = 0;
    for (unsigned char c : text) {
        if ((c & 0xC0) != 0x80) {
            ++count;
        }
    }
    return count;
}

// Walks text and lines together. For "big  red\ndog" the line "big red" maps to 0 1 2 3 5 6 7 and
// "dog" to 9 10 11. Each map has one extra entry, the offset just after the line: here 8 and 12.
std::vector<std::vector<std::size_t>> TextLayout::SourceOffsets(std::string_view text,
                                                                const std::vector<std::string>& lines)
{
    auto isBreak = [](char c) { return c == ' ' || c == '\n' || c == '\r'; };
    std::vector<std::vector<std::size_t>> offsets;
    std::size_t at = 0;
    for (const std::string& line : lines) {
        std::vector<std::size_t> map;
        map.reserve(line.size() + 1);
        // Passes the breaks that wrapping dropped between lines, but stops at a space the line
        // itself begins with, as an unwrapped line may.
        while (at < text.size() && isBreak(text[at]) && (line.empty() || text[at] != line.front())) {
            ++at;
        }
        for (char c : line) {
            if (c == ' ') {
                // One space of the line stands for the run of spaces it replaced.
                map.push_back(std::min(at, text.size()));
                while (at < text.size() && text[at] == ' ') {
                    ++at;
                }
                continue;
            }
            while (at < text.size() && text[at] != c && isBreak(text[at])) {
                ++at;
            }
            map.push_back(std::min(at, text.size()));
            if (at < text.size()) {
                ++at;
            }
        }
        map.push_back(std::min(at, text.size()));
        offsets.push_back(std::move(map));
    }
    return offsets;
}

float TextLayout::LineStart(const TextBlock& block, std::size_t line)
{
    // Measured from the block's left edge, not the label's: in a block 200 wide, a line of 120
    // starts at 40 when centred and at 80 when right-aligned. An index past the last line counts
    // as full width and starts at 0.
    float width = line < block.lineWidths.size() ? block.lineWidths[line] : block.width;
    if (block.alignment == HorizontalAlignment::Center) {
        return (block.width - width) * 0.5f;
    }
    if (block.alignment == HorizontalAlignment::Right) {
        return block.width - width;
    }
    return 0.0f;
}

}  // namespace Platform
