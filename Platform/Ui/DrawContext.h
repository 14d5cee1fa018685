// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/Ui/DrawList.h"
#include "Platform/Ui/Geometry.h"

#include <memory>
#include <string>

namespace Platform {

class TextMetrics;
class UiBackend;

// What a widget draws into during the draw pass: the object's frame, the
// opacity and clipping it inherits, and the list of commands being built.
// Commands wholly outside the clip or fully transparent are dropped.
class DrawContext {
public:
    DrawContext(DrawList& list, int screenHeight, TextMetrics& metrics, UiBackend* backend)
        : list(list), screenHeight(screenHeight), metrics(metrics), backend(backend)
    {
    }

    // Where the next commands come from (the draw pass sets this per object).
    void Enter(const LayoutFrame& objectFrame, float opacity, const Rect& clipRect)
    {
        frame = objectFrame;
        alpha = opacity;
        clip = clipRect;
    }

    const LayoutFrame& Frame() const { return frame; }
    float Alpha() const { return alpha; }
    const Rect& Clip() const { return clip; }
    TextMetrics& Metrics() const { return metrics; }
    UiBackend* Backend() const { return backend; }

    // Screen pixels (y up) to window pixels (y down).
    Rect ToWindow(const Rect& screenRect) const
    {
        return {screenRect.x, static_cast<float>(screenHeight) - screenRect.y - screenRect.height, screenRect.width, screenRect.height};
    }
    // The object's rectangle in window pixels.
    Rect WindowRect() const { return ToWindow(frame.ScreenRect()); }

    void Fill(const Rect& rect, Color color);
    // A fill with rounded corners, rasterised at the given size.
    void RoundedFill(const Rect& rect, int rasterWidth, int rasterHeight, float cornerRadius, Color color);
    void Picture(const Rect& rect, const std::string& file, int rasterWidth, int rasterHeight, Color color);
    void Text(const Rect& rect, std::shared_ptr<const TextBlock> block, std::uint64_t owner, Color color);

private:
    bool Keep(const Rect& rect, Color& color) const;

    DrawList& list;
    int screenHeight;
    TextMetrics& metrics;
    UiBackend* backend;
    LayoutFrame frame;
    float alpha = 1.0f;
    Rect clip;
};

}  // namespace Platform
