// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/Core/Handle.h"
#include "Platform/Ui/Geometry.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace Platform {

class Canvas;
class LayoutRect;
class SceneObject;
class TextMetrics;

// The topmost object of the picture whose own graphic paints the whole
// screen opaquely, at full opacity and unclipped: everything drawn before it
// (earlier in its layer, and the lower layers) is hidden. `path` runs from
// its layer's canvas object down to it.
struct Cover {
    Ref<Canvas> layer;
    std::vector<Ref<SceneObject>> path;

    bool Empty() const { return path.empty(); }
    SceneObject* Object() const;
    // Whether `object` lies beneath the cover (in a lower layer, or before it
    // in its layer and not one of the objects above it).
    bool Hides(const SceneObject& object) const;
    // Whether the cover still covers the screen as it was laid out (active,
    // opaque, unclipped, at full opacity) in a screen of this size.
    bool Holds(int screenWidth, int screenHeight) const;
};

// One walk over the scene that places every active interface object: root
// canvases cover the screen, rectangles follow their anchors and offsets,
// layout groups place their children and fitted rectangles take the size of
// their content. It notes which rectangles really changed size and which
// objects need their layout rebuild moments; the screen sends those.
//
// An incremental pass places only the objects marked since the last pass
// (SceneObject::MarkLayoutChanged) with everything under them, and walks
// down only to them; the others keep the places they have. A full pass
// places everything.
//
// Given the cover the last pass found, the subtrees beneath it are not laid
// out; when that cover no longer covers, the pass ends with a full pass. The
// pass finds the cover for the next one.
class LayoutPass {
public:
    LayoutPass(int screenWidth, int screenHeight, TextMetrics& metrics, Cover predicted = {}, bool incremental = false);

    void Run(const std::vector<std::unique_ptr<SceneObject>>& roots);

    // Whether a subtree lies far out of a scroll view's sight: its rectangle,
    // grown by its own size on every side (children stay near their parent),
    // misses `view`. An object of no size is never out of sight. Such a
    // subtree is placed itself but its children are laid out, hit and drawn
    // only once it comes near, so a long list costs what is in view.
    static bool OutOfSight(const Rect& rect, const Rect& view);
    // Whether `a` comes before `b` in scene order (an object before its children).
    static bool SceneBefore(const SceneObject& a, const SceneObject& b);

    // Canvases in scene order (the screen sorts them into layers): those
    // the pass placed (all of them in a full pass).
    std::vector<Ref<Canvas>> canvases;
    std::vector<Ref<SceneObject>> sizeChanged;
    std::vector<Ref<SceneObject>> rebuild;
    // A fitted rectangle changed size: layouts around it may need another pass.
    bool fittedSizeChanged = false;
    // What hides what is beneath it, for the next pass and the draw walk.
    Cover cover;
    // Objects that code moved inside a layout group: they show the move for
    // this pass, and the group puts them back at the next one.
    std::vector<Ref<SceneObject>> movedInGroups;
    // How many objects the pass visited (for measurements).
    long long visited = 0;

private:
    // What a visit hands down to the children.
    struct Walk {
        // The object whose rectangle becomes the sight below it, and the
        // scroll view's visible rectangle (screen pixels), if any.
        const SceneObject* viewport = nullptr;
        std::optional<Rect> sight;
        Canvas* layer = nullptr;  // the root canvas drawing this object
        float alpha = 1.0f;       // of the group opacities above
        bool clipped = false;     // under a scroll view or clip rectangle
        bool nested = false;      // inside a canvas inside another
        // The depth on the given cover's path, when the object is on it.
        std::optional<std::size_t> onPath;
    };
    // `force`: placed whatever its marks (under an object placed again).
    void Visit(SceneObject& object, const LayoutFrame* parent, Walk walk, bool force);
    void NoteCover(SceneObject& object, Canvas& layer);
    bool CoversScreen(const SceneObject& object, const LayoutFrame& frame) const;
    LayoutFrame RootCanvasFrame(SceneObject& object, Canvas& canvas);
    LayoutFrame Arrange(SceneObject& object, LayoutRect& rect, const LayoutFrame& parent);
    Vec2 Preferred(SceneObject& object, Vec2 current, float unitScale);
    // How a layout group asks its children for their sizes.
    std::function<Vec2(LayoutRect&, Vec2)> MeasureAt(float unitScale);
    void Store(SceneObject& object, LayoutRect& rect, const LayoutFrame& frame);

    int width;
    int height;
    TextMetrics& metrics;
    Cover predicted;
    bool incremental;
    bool seenPredictedLayer = false;
};

}  // namespace Platform
