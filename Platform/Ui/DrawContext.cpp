// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/Ui/DrawContext.h"

namespace Platform {

// Turns a widget's drawing calls into commands at the end of the shared list, in call order. Each
// call first passes through this test, which also multiplies the inherited opacity into the
// caller's colour, so the command stores the final alpha. The clip is copied into the command
// because the next object's Enter replaces it.
bool DrawContext::Keep(const Rect& rect, Color& color) const
{
    color.a *= alpha;
    return color.a > 0.002f && !rect.IsEmpty() && rect.Overlaps(clip);
}

void DrawContext::Fill(const Rect& rect, Color color)
{
    if (!Keep(rect, color)) {
        return;
    }
    DrawCommand command;
    command.kind = DrawCommand::Kind::Fill;
    command.rect = rect;
    command.clip = clip;
    command.color = color;
    list.push_back(std::move(command));
}

void DrawContext::RoundedFill(const Rect& rect, int rasterWidth, int rasterHeight, float cornerRadius, Color color)
{
    // The colour here is this function's own copy, so fading it does not reach the widget.
    if (!Keep(rect, color) || rasterWidth <= 0 || rasterHeight <= 0) {
        return;
    }
    DrawCommand command;
    command.kind = DrawCommand::Kind::Fill;
    command.rect = rect;
    command.clip = clip;
    command.color = color;
    command.rasterWidth = rasterWidth;
    command.rasterHeight = rasterHeight;
    command.cornerRadius = cornerRadius;
    list.push_back(std::move(command));
}

void DrawContext::Picture(const Rect& rect, const std::string& file, int rasterWidth, int rasterHeight, Color color)
{
    if (!Keep(rect, color) || rasterWidth <= 0 || rasterHeight <= 0) {
        return;
    }
    DrawCommand command;
    command.kind = DrawCommand::Kind::Picture;
    command.rect = rect;
    command.clip = clip;
    command.color = color;
    command.picture = file;
    command.rasterWidth = rasterWidth;
    command.rasterHeight = rasterHeight;
    list.push_back(std::move(command));
}

void DrawContext::Text(const Rect& rect, std::shared_ptr<const TextBlock> block, std::uint64_t owner, Color color)
{
    // The block is checked before its lines are read, and a label without lines adds nothing.
    if (!block || block->lines.empty() || !Keep(rect, color)) {
        return;
    }
    DrawCommand command;
    command.kind = DrawCommand::Kind::Text;
    command.rect = rect;
    command.clip = clip;
    command.color = color;
    // Rounds up so that a partly covered last pixel is kept: 10.2 becomes 11, while 10.0 stays 10.
    command.rasterWidth = static_cast<int>(block->width + 0.999f);
    command.rasterHeight = static_cast<int>(block->height + 0.999f);
    // Must follow the size lines above, as the move leaves `block` null.
    command.text = std::move(block);
    command.owner = owner;
    list.push_back(std::move(command));
}

}  // namespace Platform
