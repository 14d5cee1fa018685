// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace Platform {

class DrawContext;

// A component that draws over its object's children (a text field's caret).
class OverlayDrawer {
public:
    virtual ~OverlayDrawer() = default;
    virtual void DrawOverChildren(DrawContext& context) = 0;
};

}  // namespace Platform
