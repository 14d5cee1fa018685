#include "Platform/Ui/TextLabel.h"

#include "Platform/Ui/DrawContext.h"
#include "Platform/Ui/LayoutRect.h"
#include "Platform/Ui/TextLayout.h"
#include "Platform/Ui/UiBackend.h"

#include <algorithm>
#include <cmath>

namespace Platform {

TextLabel::TextLabel() : Graphic(false) { color = {0.2f, 0.2f, 0.2f, 1.0f}; }

void TextLabel::Describe(FieldList<TextLabel>& fields)
{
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
        .Field("lineSpacing", &TextLabel::lineSpacing);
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
    Redraw();
}

TextStyle TextLabel::StyleAt(float unitScale) const
{
    return {font, std::max(1, static_cast<int>(std::lround(fontSize * unitScale))), fontStyle};
}

std::shared_ptr<const TextBlock> TextLabel::Layout(Vec2 size, float unitScale, TextMetrics& metrics)
{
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
        return block.height <= static_cast<float>(key.height) + 0.5f && block.width <= static_cast<float>(key.width) + 0.5f;
    };
    std::shared_ptr<TextBlock> block = make(key.style.pixelSize);
    if (shrinkToFit && !fits(*block) && key.minPixels < key.style.pixelSize) {
        // The largest size that fits, found by halving the range.
        int low = key.minPixels;
        int high = key.style.pixelSize - 1;
        std::shared_ptr<TextBlock> best = make(low);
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
    float scale = frame.scale.x / frame.unitScale;
    Vec2 size{block->width * scale, block->height * scale};
    float x = rect.x;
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
    drawn = block;
    drawnRect = {x, y, size.x, size.y};
    drawnScale = scale;
    if (Shown() && !text.empty()) {
        HandleId id = Id();
        std::uint64_t owner = (static_cast<std::uint64_t>(id.generation) << 32) | id.index;
        context.Text(drawnRect, block, owner, DrawColor());
    }
}

}  // namespace Platform

STORY_COMPONENT(Platform::TextLabel, "TextLabel")
