#pragma once

#include "Platform/Core/Handle.h"
#include "Platform/Ui/Geometry.h"

#include <functional>
#include <memory>
#include <vector>

namespace Platform {

class Canvas;
class LayoutRect;
class SceneObject;
class TextMetrics;

// One walk over the scene that places every active interface object: root
// canvases cover the screen, rectangles follow their anchors and offsets,
// layout groups place their children and fitted rectangles take the size of
// their content. It notes which rectangles really changed size and which
// objects need their layout rebuild moments; the screen sends those.
class LayoutPass {
public:
    LayoutPass(int screenWidth, int screenHeight, TextMetrics& metrics);

    void Run(const std::vector<std::unique_ptr<SceneObject>>& roots);

    // Whether a subtree lies far out of a scroll view's sight: its rectangle,
    // grown by its own size on every side (children stay near their parent),
    // misses `view`. An object of no size is never out of sight. Such a
    // subtree is placed itself but its children are laid out, hit and drawn
    // only once it comes near, so a long list costs what is in view.
    static bool OutOfSight(const Rect& rect, const Rect& view);

    // Canvases in scene order (the screen sorts them into layers).
    std::vector<Ref<Canvas>> canvases;
    std::vector<Ref<SceneObject>> sizeChanged;
    std::vector<Ref<SceneObject>> rebuild;
    // A fitted rectangle changed size: layouts around it may need another pass.
    bool fittedSizeChanged = false;
    // How many objects the pass visited (for measurements).
    long long visited = 0;

private:
    // `viewport`: the object whose rectangle becomes the sight below it;
    // `sight`: the scroll view's visible rectangle (screen pixels), if any.
    void Visit(SceneObject& object, const LayoutFrame* parent, const SceneObject* viewport = nullptr, const Rect* sight = nullptr);
    LayoutFrame RootCanvasFrame(SceneObject& object, Canvas& canvas);
    LayoutFrame Arrange(SceneObject& object, LayoutRect& rect, const LayoutFrame& parent);
    Vec2 Preferred(SceneObject& object, Vec2 current, float unitScale);
    // How a layout group asks its children for their sizes.
    std::function<Vec2(LayoutRect&, Vec2)> MeasureAt(float unitScale);
    void Store(SceneObject& object, LayoutRect& rect, const LayoutFrame& frame);

    int width;
    int height;
    TextMetrics& metrics;
};

}  // namespace Platform
