// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/Ui/ImageWidget.h"

#include "Platform/Core/Log.h"
#include "Platform/Core/SceneObject.h"
#include "Platform/Core/TypeRegistry.h"
#include "Platform/Resources/Resources.h"
#include "Platform/Ui/DrawContext.h"
#include "Platform/Ui/UiBackend.h"

#include <algorithm>
#include <cmath>

namespace Platform {

// Draws a picture, a plain or rounded fill, or a placeholder tile, chosen anew at each Draw. The
// setters only store a value and ask for a frame; the file lookup and the question for the natural
// size wait until Draw needs them, and their answers are kept until the picture's name changes.
void ImageWidget::Describe(FieldList<ImageWidget>& fields)
{
    fields.Inherit<Graphic>().Field("picture", &ImageWidget::picture).Field("keepAspect", &ImageWidget::keepAspect)
        .Field("cornerRadius", &ImageWidget::cornerRadius);
}

void ImageWidget::SetPicture(std::string value)
{
    picture = std::move(value);
    Redraw();
}

void ImageWidget::SetKeepAspect(bool value)
{
    keepAspect = value;
    Redraw();
}

bool ImageWidget::PaintsWholeRectOpaque() const
{
    // A picture may have transparent pixels and rounded corners leave gaps, so neither can promise
    // to cover what lies beneath.
    return picture.empty() && cornerRadius <= 0.0f && DrawColor().a >= 1.0f;
}

void ImageWidget::Draw(DrawContext& context)
{
    Rect rect = context.WindowRect();
    if (picture.empty()) {
        const LayoutFrame& frame = context.Frame();
        if (cornerRadius > 0.0f) {
            // The raster size leaves out the objects' own scaling, while the window rectangle is
            // where the result lands, so the two can differ in size.
            Vec2 raster = Times(frame.local.Size(), frame.unitScale);
            context.RoundedFill(rect, static_cast<int>(std::lround(raster.x)), static_cast<int>(std::lround(raster.y)),
                                cornerRadius * frame.unitScale, DrawColor());
        } else {
            context.Fill(rect, DrawColor());
        }
        return;
    }
    // An empty name has already returned above, so the first real name differs from the empty
    // resolvedFor and is looked up. A failed lookup is remembered too and not repeated at each
    // frame.
    if (resolvedFor != picture) {
        resolvedFor = picture;
        auto found = Resources::FindPicture(picture);
        file = found ? std::optional<std::string>(found->string()) : std::nullopt;
        naturalSize.reset();
        askedSize = false;
        if (!file && !reportedMissing) {
            reportedMissing = true;
            Log::Error("No picture \"" + picture + "\" for " + Owner().Path());
        }
    }
    // Asked at most once per lookup, even if no size comes back; while there is no backend the
    // question stays open for a later Draw.
    if (file && keepAspect && !askedSize && context.Backend()) {
        askedSize = true;
        naturalSize = context.Backend()->PictureSize(*file);
    }
    const LayoutFrame& frame = context.Frame();
    Vec2 raster = Times(frame.local.Size(), frame.unitScale);
    if (!file) {
        // A missing picture shows as a soft grey tile, so that the gap is seen and reported.
        Color tile{0.82f, 0.84f, 0.88f, DrawColor().a};
        float side = std::min(raster.x, raster.y);
        context.RoundedFill(rect, static_cast<int>(std::lround(raster.x)), static_cast<int>(std::lround(raster.y)), side * 0.12f, tile);
        return;
    }
    if (keepAspect && naturalSize && naturalSize->x > 0.0f && naturalSize->y > 0.0f) {
        // The smaller ratio fits both ways. A 200 by 100 picture in a 100 by 100 raster gives a
        // fit of 0.5 and a fitted size of 100 by 50; shrink is then 1 by 0.5, so the window
        // rectangle keeps its width and loses half its height, a quarter above and a quarter
        // below.
        float fit = std::min(raster.x / naturalSize->x, raster.y / naturalSize->y);
        Vec2 fitted = Times(*naturalSize, fit);
        Vec2 shrink = Divided(fitted, raster);
        Vec2 shown{rect.width * shrink.x, rect.height * shrink.y};
        rect = {rect.x + (rect.width - shown.x) * 0.5f, rect.y + (rect.height - shown.y) * 0.5f, shown.x, shown.y};
        raster = fitted;
    }
    context.Picture(rect, *file, static_cast<int>(std::lround(raster.x)), static_cast<int>(std::lround(raster.y)), DrawColor());
}

}  // namespace Platform

STORY_COMPONENT(Platform::ImageWidget, "ImageWidget")
