// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/Ui/TextLabel.h"

#include "Platform/Core/TypeRegistry.h"
#include "Platform/Ui/DrawContext.h"
#include "Platform/Ui/LayoutRect.h"
#include "Platform/Ui/TextLayout.h"
#include "Platform/Ui/UiBackend.h"

#include <algorithm>
#include <cmath>

namespace Platform {

// Turns a string and its style into a block of measured lines, draws it aligned in the label's
// rectangle, and answers where a byte range or a window point falls in what was drawn. Setters
// change the fields and ask for a redraw; Draw gets the block from Layout, which keeps it until
// one of its inputs changes, then records the block, its rectangle and its scale. RangeRects and
// ByteAt read that record, so they have nothing to report before the first Draw. Marked and lit
// ranges are byte offsets into the current text and are dropped when SetText changes it.
TextLabel::TextLabel() : Graphic(false) { color = {0.2f, 0.2f, 0.2f, 1.0f}; }

void TextLabel::Describe(FieldList<TextLabel>& fields)
{
    // These are member pointers, not setters: a write through them runs neither Changed nor the
    // clearing in SetText. Layout still notices, because its key compares the values themselves.
    fields.Inherit<Graphic>()
        .Field("text", &TextLabel::text)
        .Field("font", &TextLabel::font)
        .Field("fontSize", &TextLabel::fontSize)
        .Field("fontStyle", &TextLabel::fontStyle)
        .Field("horizontalAlignment", &TextLabel::horizontalAlignment)
        .Field("verticalAlignment", &TextLabel::verticalAlignment)
        .Field("wrap", &TextLabel::wrap)
        .Field("shrinkToFit", &TextLabel::shrinkToFit)
        .Field("minFontSize", &TextLabel::minFontSize)
        .Field("lineSpacing", &TextLabel::lineSpacing)
        .Field("litColor", &TextLabel::litColor);
}

void TextLabel::Changed()
{
    Redraw();
    // A label's text can change the size of a rectangle that fits it.
    LayoutRect::NoteChange(this);
}

void TextLabel::SetText(std::string value)
{
    if (value != text) {
        text = std::move(value);
        // Both hold byte offsets into the old string, which mean nothing in the new one.
        lit.reset();
        marks.clear();
        Changed();
    }
}

void TextLabel::SetFontSize(float value)
{
    fontSize = value;
    Changed();
}

void TextLabel::SetStyle(FontStyle value)
{
    fontStyle = value;
    Changed();
}

void TextLabel::SetFont(std::string value)
{
    font = std::move(value);
    Changed();
}

void TextLabel::SetAlignment(HorizontalAlignment value)
{
    horizontalAlignment = value;
    // Alignment moves lines but leaves the block's size alone, so LayoutRect need not hear of it.
    Redraw();
}

TextStyle TextLabel::StyleAt(float unitScale) const
{
    // Fonts are asked for in whole pixels, at least 1: 36 units at a scale of 1.5 give 54.
    return {font, std::max(1, static_cast<int>(std::lround(fontSize * unitScale))), fontStyle};
}

std::shared_ptr<const TextBlock> TextLabel::Layout(Vec2 size, float unitScale, TextMetrics& metrics)
{
    // Everything the lines depend on goes into the key, so a new input to TextLayout::Make must be
    // added here too. The vertical alignment is absent because only Draw uses it.
    Key key{text,
            StyleAt(unitScale),
            static_cast<int>(std::lround(size.x * unitScale)),
            static_cast<int>(std::lround(size.y * unitScale)),
            wrap,
            shrinkToFit,
            std::max(1, static_cast<int>(std::lround(minFontSize * unitScale))),
            lineSpacing,
            horizontalAlignment,
            &metrics};
    // Set before the early return, since RangeRects and ByteAt measure with it later. The label
    // does not own it, so it must outlive those calls.
    metricsUsed = &metrics;
    if (laidOut && key == laidOutFor) {
        return laidOut;
    }
    float maxWidth = wrap ? static_cast<float>(key.width) : -1.0f;
    auto make = [&](int pixels) {
        TextStyle style = key.style;
        style.pixelSize = pixels;
        return TextLayout::Make(text, style, maxWidth, lineSpacing, horizontalAlignment, metrics);
    };
    auto fits = [&](const TextBlock& block) {
        // The key's sizes are rounded, so half a pixel of slack keeps a block 100.4 wide fitting a
        // rectangle of 100.4 that was rounded to 100.
        return block.height <= static_cast<float>(key.height) + 0.5f && block.width <= static_cast<float>(key.width) + 0.5f;
    };
    std::shared_ptr<TextBlock> block = make(key.style.pixelSize);
    if (shrinkToFit && !fits(*block) && key.minPixels < key.style.pixelSize) {
        // The largest size that fits, found by halving the range.
        int low = key.minPixels;
        int high = key.style.pixelSize - 1;
        std::shared_ptr<TextBlock> best = make(low);
        // Starting from 36 with a minimum of 12, where 26 is the largest fit, this tries 24, 30,
        // 27, 25 and 26. Rounding the middle up matters: with 25 and 26 left, rounding down would
        // try 25 forever. The minimum is taken even if it does not fit, so the text may then
        // overflow.
        while (low < high) {
            int middle = (low + high + 1) / 2;
            auto tried = make(middle);
            if (fits(*tried)) {
                low = middle;
                best = std::move(tried);
            } else {
                high = middle - 1;
            }
        }
        block = std::move(best);
    }
    laidOutFor = std::move(key);
    laidOut = std::move(block);
    return laidOut;
}

// Keeps its own key and result, so measuring at another width does not discard the block Layout
// holds for drawing. Shrinking and height play no part: the answer is for the full font size. The
// division back to units needs a unitScale above zero.
Vec2 TextLabel::PreferredSize(float width, float unitScale, TextMetrics& metrics)
{
    Key key{text, StyleAt(unitScale), static_cast<int>(std::lround(width * unitScale)), 0, wrap, false, 0, lineSpacing,
            horizontalAlignment, &metrics};
    if (key == measuredFor) {
        return measured;
    }
    auto block = TextLayout::Make(text, key.style, wrap ? static_cast<float>(key.width) : -1.0f, lineSpacing,
                                  horizontalAlignment, metrics);
    measuredFor = std::move(key);
    measured = {block->width / unitScale, block->height / unitScale};
    return measured;
}

void TextLabel::Draw(DrawContext& context)
{
    const LayoutFrame& frame = context.Frame();
    if (frame.unitScale <= 0.0f) {
        return;
    }
    auto block = Layout(frame.local.Size(), frame.unitScale, context.Metrics());
    Rect rect = context.WindowRect();
    // Window pixels per block pixel: a frame scale of 3 over a unit scale of 2 gives 1.5, so a
    // block 200 wide is drawn 300 wide.
    float scale = frame.scale.x / frame.unitScale;
    Vec2 size{block->width * scale, block->height * scale};
    float x = rect.x;
    // When the block is larger than the rectangle these offsets turn negative, so centred text
    // spills over equally on both sides.
    if (horizontalAlignment == HorizontalAlignment::Center) {
        x += (rect.width - size.x) * 0.5f;
    } else if (horizontalAlignment == HorizontalAlignment::Right) {
        x += rect.width - size.x;
    }
    float y = rect.y;
    if (verticalAlignment == VerticalAlignment::Middle) {
        y += (rect.height - size.y) * 0.5f;
    } else if (verticalAlignment == VerticalAlignment::Bottom) {
        y += rect.height - size.y;
    }
    // Recorded before the marks are drawn, because RangeRects below reads all three. Hidden or
    // empty labels record them as well.
    drawn = block;
    drawnRect = {x, y, size.x, size.y};
    drawnScale = scale;
    if (Shown() && !text.empty()) {
        if (!marks.empty()) {
            Color mark = markColor;
            // Multiplying by the text's alpha makes the marks fade along with the label.
            mark.a *= DrawColor().a;
            for (const Range& range : marks) {
                for (const Rect& rect : RangeRects(range.first, range.second)) {
                    Rect padded{rect.x - 3.0f * scale, rect.y, rect.width + 6.0f * scale, rect.height};
                    context.RoundedFill(padded, static_cast<int>(std::lround(padded.width)),
                                        static_cast<int>(std::lround(padded.height)), padded.height * 0.25f, mark);
                }
            }
        }
        if (lit) {
            // Dark text gets a pale yellow mark, light text a deep blue one.
            Color ink = DrawColor();
            Color mark = litColor;
            if (mark.a <= 0.0f) {
                // The default ink of 0.2 grey has luminance 0.2 and gets the yellow; white has 1.0
                // and gets the blue.
                float luminance = 0.2126f * ink.r + 0.7152f * ink.g + 0.0722f * ink.b;
                mark = luminance < 0.5f ? Color{1.0f, 0.88f, 0.35f, 0.9f} : Color{0.08f, 0.16f, 0.38f, 0.6f};
            }
            mark.a *= ink.a;
            for (const Rect& rect : RangeRects(lit->first, lit->second)) {
                Rect padded{rect.x - 4.0f * scale, rect.y, rect.width + 8.0f * scale, rect.height};
                context.RoundedFill(padded, static_cast<int>(std::lround(padded.width)),
                                    static_cast<int>(std::lround(padded.height)), padded.height * 0.25f, mark);
                // A bar under the word in the text's own colour: it shows wherever
                // the text does, even where the mark is close to the background.
                float thickness = std::max(3.0f, rect.height * 0.07f);
                Rect bar{rect.x, rect.y + rect.height * 0.88f - thickness, rect.width, thickness};
                context.RoundedFill(bar, static_cast<int>(std::lround(bar.width)), static_cast<int>(std::lround(bar.height)),
                                    thickness * 0.5f, ink);
            }
        }
        HandleId id = Id();
        // Packs the handle into one number, generation in the upper 32 bits and index in the
        // lower, so a reused index with a new generation counts as another owner.
        std::uint64_t owner = (static_cast<std::uint64_t>(id.generation) << 32) | id.index;
        context.Text(drawnRect, block, owner, DrawColor());
    }
}

void TextLabel::SetLit(std::size_t begin, std::size_t end)
{
    // Begin is limited first because std::clamp needs its lower bound not to exceed the upper. In
    // a text of 5 bytes, 3 to 99 becomes 3 to 5, and 9 to 2 becomes the empty range 5 to 5, which
    // draws nothing.
    begin = std::min(begin, text.size());
    end = std::clamp(end, begin, text.size());
    if (!lit || lit->first != begin || lit->second != end) {
        lit = std::make_pair(begin, end);
        Redraw();
    }
}

void TextLabel::SetMarks(std::vector<Range> ranges, Color color)
{
    for (Range& range : ranges) {
        range.first = std::min(range.first, text.size());
        range.second = std::clamp(range.second, range.first, text.size());
    }
    // Compared after clamping, so passing the same ranges again costs no redraw.
    if (ranges != marks || !(color == markColor)) {
        marks = std::move(ranges);
        markColor = color;
        Redraw();
    }
}

void TextLabel::ClearLit()
{
    if (lit) {
        lit.reset();
        Redraw();
    }
}

std::string TextLabel::LitText() const { return lit ? text.substr(lit->first, lit->second - lit->first) : std::string(); }

const std::vector<std::vector<std::size_t>>& TextLabel::DrawnOffsets() const
{
    // The block's pointer tells whether the map is current. Holding offsetsFor keeps that block
    // alive, so a new block cannot appear at the same address and be taken for it.
    if (offsetsFor != drawn) {
        drawnOffsets = drawn ? TextLayout::SourceOffsets(text, drawn->lines) : std::vector<std::vector<std::size_t>>{};
        offsetsFor = drawn;
    }
    return drawnOffsets;
}

std::vector<Rect> TextLabel::RangeRects(std::size_t begin, std::size_t end) const
{
    std::vector<Rect> rects;
    if (!drawn || !metricsUsed || begin >= end) {
        return rects;
    }
    TextMetrics& measure = *metricsUsed;
    const auto& offsets = DrawnOffsets();
    for (std::size_t i = 0; i < offsets.size() && i < drawn->lines.size(); ++i) {
        const std::string& line = drawn->lines[i];
        const auto& map = offsets[i];
        // Starts as an inverted span, so a line with no byte in the range still has first >= last
        // and is skipped.
        std::size_t first = line.size();
        std::size_t last = 0;
        for (std::size_t k = 0; k < line.size(); ++k) {
            if (map[k] >= begin && map[k] < end) {
                first = std::min(first, k);
                last = k + 1;
            }
        }
        if (first >= last) {
            continue;
        }
        while (last < line.size() && (static_cast<unsigned char>(line[last]) & 0xC0) == 0x80) {
            ++last;  // the rest of the last character
        }
        // Both edges are widths of the line's beginning, measured in the drawn style, which
        // carries the shrunk size. With edges 30 and 80, a line start of 10, scale 2 and the block
        // at 100, the rectangle starts at 180 and is 100 wide.
        float x0 = measure.Width(drawn->style, std::string_view(line).substr(0, first));
        float x1 = measure.Width(drawn->style, std::string_view(line).substr(0, last));
        float start = TextLayout::LineStart(*drawn, i);
        rects.push_back({drawnRect.x + (start + x0) * drawnScale, drawnRect.y + static_cast<float>(i) * drawn->lineHeight * drawnScale,
                         (x1 - x0) * drawnScale, drawn->lineHeight * drawnScale});
    }
    return rects;
}

std::optional<std::size_t> TextLabel::ByteAt(Vec2 point) const
{
    if (!drawn || !metricsUsed || drawn->lines.empty() || drawnScale <= 0.0f || drawn->lineHeight <= 0.0f) {
        return std::nullopt;
    }
    float row = (point.y - drawnRect.y) / (drawn->lineHeight * drawnScale);
    // Checked while still a float: converting a negative row to an unsigned index would be
    // undefined.
    if (row < 0.0f || row >= static_cast<float>(drawn->lines.size())) {
        return std::nullopt;
    }
    std::size_t i = static_cast<std::size_t>(row);
    const std::string& line = drawn->lines[i];
    float x = (point.x - drawnRect.x) / drawnScale - TextLayout::LineStart(*drawn, i);
    TextMetrics& measure = *metricsUsed;
    if (x < 0.0f || x > measure.Width(drawn->style, line)) {
        return std::nullopt;
    }
    const auto& map = DrawnOffsets()[i];
    std::size_t at = 0;
    // Takes the first character whose right edge reaches x. With edges at 10, 25 and 40, an x of
    // 18 gives the second one, and the map turns its place in the line into an offset in the text.
    while (at < line.size()) {
        std::size_t next = TextLayout::BytesOfCharacters(std::string_view(line).substr(at), 1) + at;
        if (measure.Width(drawn->style, std::string_view(line).substr(0, next)) >= x) {
            return map[at];
        }
        at = next;
    }
    // Reached for an empty line, which has no character to name.
    return std::nullopt;
}

}  // namespace Platform

STORY_COMPONENT(Platform::TextLabel, "TextLabel")
