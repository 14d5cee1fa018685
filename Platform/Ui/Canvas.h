// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/Core/Behaviour.h"
#include "Platform/Core/FieldDeclarations.h"
#include "Platform/Ui/Geometry.h"

#include <vector>

namespace Platform {

// A layer of the interface. A canvas on an object outside any other canvas
// covers the whole screen (scaled by a CanvasScaler on the same object, or
// one pixel per unit without one); a canvas inside another one is laid out
// like any object but drawn in its own layer. Layers are drawn in
// increasing `sortOrder` (equal orders in scene order), so dialogs sit on
// a canvas with a higher order; inside a layer, objects draw in scene
// order, children over their parents. Touches go to the topmost layer first.
class Canvas : public Behaviour {
public:
    static void Describe(FieldList<Canvas>& fields);

    int SortOrder() const { return sortOrder; }
    void SetSortOrder(int value);
    // Pixels per layout unit (the root canvas's scale).
    float ScaleFactor() const { return frame.unitScale; }
    // Where the canvas was at the last layout pass.
    const LayoutFrame& Frame() const { return frame; }
    bool HasLayout() const { return hasLayout; }
    bool IsRoot() const { return root; }
    // The canvases enabled on active objects now, in every engine, in the
    // order they were enabled.
    static const std::vector<Canvas*>& Live();

    void OnEnabled() override;
    void OnDisabled() override;

private:
    friend class LayoutPass;

    int sortOrder = 0;
    LayoutFrame frame;
    bool hasLayout = false;
    bool root = false;
};

}  // namespace Platform
