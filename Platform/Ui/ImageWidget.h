// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/Core/Math.h"
#include "Platform/Ui/Graphic.h"

#include <optional>
#include <string>

namespace Platform {

// A picture (a resource path without extension: an SVG rasterised at the
// size it is shown, or a PNG) tinted by its colour, or a plain rectangle of
// its colour when it has no picture (with rounded corners of cornerRadius
// layout units). With keepAspect the picture keeps its proportions, centred
// in the rectangle.
class ImageWidget : public Graphic {
public:
    static void Describe(FieldList<ImageWidget>& fields);

    const std::string& Picture() const { return picture; }
    void SetPicture(std::string value);
    bool KeepAspect() const { return keepAspect; }
    void SetKeepAspect(bool value);

    void Draw(DrawContext& context) override;
    // A plain square-cornered fill of an opaque colour.
    bool PaintsWholeRectOpaque() const override;

private:
    std::string picture;
    bool keepAspect = false;
    float cornerRadius = 0.0f;

    // The file found for `picture`, looked up once per change.
    std::string resolvedFor;
    std::optional<std::string> file;
    std::optional<Vec2> naturalSize;
    bool askedSize = false;
    bool reportedMissing = false;
};

}  // namespace Platform
