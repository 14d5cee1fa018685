#pragma once

#include "Platform/Ui/DrawList.h"
#include "Platform/Ui/Graphic.h"

#include <memory>
#include <string>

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
    std::shared_ptr<const TextBlock> drawn;
    Rect drawnRect;
    float drawnScale = 1.0f;
};

}  // namespace Platform
