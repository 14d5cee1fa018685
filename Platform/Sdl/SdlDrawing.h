// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/Ui/UiBackend.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

struct SDL_Renderer;

namespace Platform {

// Draws the interface's command lists with an SDL renderer. Pictures are
// rasterised once per file and pixel size (SVG at the size shown, PNG
// scaled once; never past a cap on side and area, and a picture that
// cannot be drawn shows as a grey tile, reported once), their natural sizes
// read from the files' headers; text once per label until its lines, size, style or colour
// change. Textures not drawn lately are freed when the caches grow past
// their budget. With the software renderer, tinting and blending are what
// cost: colours are baked into text and corners, opaque fills are plain.
class SdlDrawing final : public UiBackend {
public:
    // SVG pictures drawn large are kept in `pictureCacheFolder` between
    // runs (see PictureCache); an empty folder keeps none.
    explicit SdlDrawing(SDL_Renderer* renderer, std::string pictureCacheFolder = {});
    ~SdlDrawing() override;
    SdlDrawing(const SdlDrawing&) = delete;
    SdlDrawing& operator=(const SdlDrawing&) = delete;

    float Width(const TextStyle& style, std::string_view text) override;
    float LineHeight(const TextStyle& style) override;
    void Draw(const DrawList& list, int width, int height) override;
    std::optional<Vec2> PictureSize(const std::string& file) override;
    void SetTextInput(bool active, const Rect& area, TextKind kind) override;
    void MoveTextInput(const Rect& area) override;
    // Called after each start of text input (the field's area in window
    // pixels, and whether it takes digits only), each move of the field, and
    // each end: a browser page shows the phone's keyboard for it. Null removes it.
    enum class TextInputChange { Started, Moved, Ended };
    void OnTextInput(std::function<void(TextInputChange change, const Rect& area, bool digits)> listener);
    bool SaveScreenshot(const std::string& file) override;

    // What the caches had to make, for tests and measurements.
    struct Counters {
        // Picture textures made, whether rasterised or read from the disk cache.
        long long picturesRasterised = 0;
        long long picturesReadFromDisk = 0;
        long long textsRendered = 0;
        long long framesDrawn = 0;
    };
    const Counters& Count() const;
    void SetClearColor(Color color);
    // Redraws the last list without showing it (for timing the drawing alone).
    void Redraw();

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};

}  // namespace Platform
