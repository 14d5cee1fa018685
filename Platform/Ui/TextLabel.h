// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/Ui/DrawList.h"
#include "Platform/Ui/Graphic.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Platform {

class TextMetrics;

template <>
struct EnumNames<FontStyle> {
    static constexpr std::array<std::pair<std::string_view, FontStyle>, 2> names{{{"Normal", FontStyle::Normal}, {"Bold", FontStyle::Bold}}};
};
template <>
struct EnumNames<HorizontalAlignment> {
    static constexpr std::array<std::pair<std::string_view, HorizontalAlignment>, 3> names{
        {{"Left", HorizontalAlignment::Left}, {"Center", HorizontalAlignment::Center}, {"Right", HorizontalAlignment::Right}}};
};
template <>
struct EnumNames<VerticalAlignment> {
    static constexpr std::array<std::pair<std::string_view, VerticalAlignment>, 3> names{
        {{"Top", VerticalAlignment::Top}, {"Middle", VerticalAlignment::Middle}, {"Bottom", VerticalAlignment::Bottom}}};
};

// A text (UTF-8) in a font (Andika unless told otherwise), size in layout
// units, normal or bold, coloured and aligned in its rectangle; long lines
// wrap between words, and with shrinkToFit the size goes down (not below
// minFontSize) until the text fits the rectangle. The laid-out lines are
// kept until the text, size, style or rectangle changes, so the drawing
// layer renders a label again only then. Labels let touches through unless
// made touchable.
class TextLabel : public Graphic {
public:
    TextLabel();
    static void Describe(FieldList<TextLabel>& fields);

    const std::string& Text() const { return text; }
    void SetText(std::string value);
    float FontSize() const { return fontSize; }
    void SetFontSize(float value);
    FontStyle Style() const { return fontStyle; }
    void SetStyle(FontStyle value);
    const std::string& Font() const { return font; }
    void SetFont(std::string value);
    HorizontalAlignment Alignment() const { return horizontalAlignment; }
    void SetAlignment(HorizontalAlignment value);
    bool Wraps() const { return wrap; }

    // The lines for a rectangle of `size` units at `unitScale` pixels per unit.
    std::shared_ptr<const TextBlock> Layout(Vec2 size, float unitScale, TextMetrics& metrics);
    // The size, in units, the text needs when `width` units wide.
    Vec2 PreferredSize(float width, float unitScale, TextMetrics& metrics);

    void Draw(DrawContext& context) override;

    // Where the text was drawn last (window pixels): the block's rectangle and
    // the pixels per block pixel (more than 1 when the object is scaled up).
    const Rect& DrawnRect() const { return drawnRect; }
    float DrawnScale() const { return drawnScale; }
    const std::shared_ptr<const TextBlock>& DrawnBlock() const { return drawn; }

    // A lit range of the text (UTF-8 bytes), drawn as a soft mark behind its
    // characters on every line it spans: the word being read aloud. A new
    // text clears it.
    void SetLit(std::size_t begin, std::size_t end);
    void ClearLit();
    std::optional<std::pair<std::size_t, std::size_t>> Lit() const { return lit; }
    std::string LitText() const;
    // Ranges marked behind their characters in one colour of their own (the
    // words a reader has read aloud), drawn under the lit range. A new text
    // clears them.
    using Range = std::pair<std::size_t, std::size_t>;
    void SetMarks(std::vector<Range> ranges, Color color);
    const std::vector<Range>& Marks() const { return marks; }
    // Where a byte range sits as last drawn: one window rectangle per line.
    std::vector<Rect> RangeRects(std::size_t begin, std::size_t end) const;
    // The byte offset of the character under a window point, as last drawn
    // (wrapped and shrunk text too); none off the text.
    std::optional<std::size_t> ByteAt(Vec2 point) const;

private:
    struct Key {
        std::string text;
        TextStyle style;
        int width = 0;
        int height = 0;
        bool wrap = true;
        bool shrink = false;
        int minPixels = 0;
        float lineSpacing = 1.0f;
        HorizontalAlignment alignment = HorizontalAlignment::Left;
        const TextMetrics* metrics = nullptr;
        friend bool operator==(const Key&, const Key&) = default;
    };
    TextStyle StyleAt(float unitScale) const;
    void Changed();

    std::string text;
    std::string font = "Andika";
    float fontSize = 36.0f;
    FontStyle fontStyle = FontStyle::Normal;
    HorizontalAlignment horizontalAlignment = HorizontalAlignment::Left;
    VerticalAlignment verticalAlignment = VerticalAlignment::Top;
    bool wrap = true;
    bool shrinkToFit = false;
    float minFontSize = 12.0f;
    float lineSpacing = 1.0f;

    Key laidOutFor;
    std::shared_ptr<const TextBlock> laidOut;
    Key measuredFor;
    Vec2 measured;
    const std::vector<std::vector<std::size_t>>& DrawnOffsets() const;

    std::shared_ptr<const TextBlock> drawn;
    mutable std::shared_ptr<const TextBlock> offsetsFor;
    mutable std::vector<std::vector<std::size_t>> drawnOffsets;
    std::optional<std::pair<std::size_t, std::size_t>> lit;
    Color litColor{0.0f, 0.0f, 0.0f, 0.0f};  // transparent: chosen against the text's colour
    std::vector<Range> marks;
    Color markColor;
    TextMetrics* metricsUsed = nullptr;
    Rect drawnRect;
    float drawnScale = 1.0f;
};

}  // namespace Platform
