#include "Platform/Ui/LayoutPass.h"

#include "Platform/Core/SceneObject.h"
#include "Platform/Ui/Canvas.h"
#include "Platform/Ui/CanvasScaler.h"
#include "Platform/Ui/FitToContent.h"
#include "Platform/Ui/LayoutGroup.h"
#include "Platform/Ui/LayoutRect.h"
#include "Platform/Ui/ScrollView.h"
#include "Platform/Ui/TextLabel.h"

namespace Platform {

LayoutPass::LayoutPass(int screenWidth, int screenHeight, TextMetrics& metrics)
    : width(screenWidth), height(screenHeight), metrics(metrics)
{
}

void LayoutPass::Run(const std::vector<std::unique_ptr<SceneObject>>& roots)
{
    for (auto& root : roots) {
        Visit(*root, nullptr);
    }
}

LayoutFrame LayoutPass::RootCanvasFrame(SceneObject& object, Canvas& canvas)
{
    Vec2 screen{static_cast<float>(width), static_cast<float>(height)};
    float scale = 1.0f;
    if (auto* scaler = object.EnabledComponent<CanvasScaler>()) {
        scale = CanvasScaler::ScaleFactor(screen, scaler->ReferenceResolution(), scaler->MatchWidthOrHeight());
    }
    LayoutFrame frame;
    Vec2 size = Times(screen, 1.0f / scale);
    frame.local = {-size.x * 0.5f, -size.y * 0.5f, size.x, size.y};
    frame.origin = Times(screen, 0.5f);
    frame.scale = {scale, scale};
    frame.unitScale = scale;
    object.Local().position = {frame.origin.x, frame.origin.y, object.Local().position.z};
    object.Local().scale = {scale, scale, 1.0f};
    if (canvas.hasLayout && !Near(canvas.frame.local.Size(), size)) {
        sizeChanged.emplace_back(&object);
        rebuild.emplace_back(&object);
    }
    if (auto* rect = object.EnabledComponent<LayoutRect>()) {
        rect->parentSize = size;
        rect->frame = frame;
        rect->hasLayout = true;
        rect->laidOutAnchoredPosition = rect->AnchoredPosition();
    }
    return frame;
}

std::function<Vec2(LayoutRect&, Vec2)> LayoutPass::MeasureAt(float unitScale)
{
    return [this, unitScale](LayoutRect& child, Vec2 offered) {
        auto* fit = child.Owner().EnabledComponent<FitToContent>();
        if (!fit) {
            return offered;
        }
        Vec2 wanted = Preferred(child.Owner(), offered, unitScale);
        return Vec2{fit->FitsAxis(0) ? wanted.x : offered.x, fit->FitsAxis(1) ? wanted.y : offered.y};
    };
}

Vec2 LayoutPass::Preferred(SceneObject& object, Vec2 current, float unitScale)
{
    if (auto* group = object.EnabledComponent<LayoutGroup>()) {
        return group->PreferredSize(current, MeasureAt(unitScale));
    }
    if (auto* label = object.EnabledComponent<TextLabel>()) {
        return label->PreferredSize(current.x, unitScale, metrics);
    }
    return current;
}

LayoutFrame LayoutPass::Arrange(SceneObject& object, LayoutRect& rect, const LayoutFrame& parent)
{
    rect.parentSize = parent.local.Size();
    Rect placed = LayoutRect::Place(parent.local, rect.anchorMin, rect.anchorMax, rect.offsetMin, rect.offsetMax);
    if (auto* fit = object.EnabledComponent<FitToContent>()) {
        Vec2 wanted = Preferred(object, placed.Size(), parent.unitScale);
        for (int axis = 0; axis < 2; ++axis) {
            if (fit->FitsAxis(axis) && !Near(Get(placed.Size(), axis), Get(wanted, axis))) {
                rect.SetSizeQuietly(axis, Get(wanted, axis));
                fittedSizeChanged = true;
            }
        }
        placed = LayoutRect::Place(parent.local, rect.anchorMin, rect.anchorMax, rect.offsetMin, rect.offsetMax);
    }
    Vec2 pivotPoint = Plus(placed.Min(), Times(placed.Size(), rect.pivot));
    // Code (or an animation) that moved the local position moved the rectangle.
    if (rect.wrotePosition && rect.writtenParent == object.Parent()) {
        Vec2 local{object.Local().position.x, object.Local().position.y};
        Vec2 moved = Minus(local, rect.writtenPosition);
        if (!Near(moved, {0.0f, 0.0f}, 1e-4f)) {
            rect.offsetMin = Plus(rect.offsetMin, moved);
            rect.offsetMax = Plus(rect.offsetMax, moved);
            pivotPoint = Plus(pivotPoint, moved);
        }
    }
    Vec2 size = placed.Size();
    LayoutFrame frame;
    frame.local = {-size.x * rect.pivot.x, -size.y * rect.pivot.y, size.x, size.y};
    frame.origin = parent.ToScreen(pivotPoint);
    frame.scale = Times(parent.scale, Vec2{object.Local().scale.x, object.Local().scale.y});
    frame.unitScale = parent.unitScale;
    object.Local().position = {pivotPoint.x, pivotPoint.y, object.Local().position.z};
    rect.wrotePosition = true;
    rect.writtenPosition = pivotPoint;
    rect.writtenParent = object.Parent();
    Store(object, rect, frame);
    return frame;
}

void LayoutPass::Store(SceneObject& object, LayoutRect& rect, const LayoutFrame& frame)
{
    if (rect.hasLayout && !Near(rect.frame.local.Size(), frame.local.Size())) {
        sizeChanged.emplace_back(&object);
        rebuild.emplace_back(&object);
    }
    rect.frame = frame;
    rect.hasLayout = true;
    rect.laidOutAnchoredPosition = rect.AnchoredPosition();
}

bool LayoutPass::OutOfSight(const Rect& rect, const Rect& view)
{
    if (rect.width <= 0.0f || rect.height <= 0.0f) {
        return false;
    }
    Rect grown{rect.x - rect.width, rect.y - rect.height, rect.width * 3.0f, rect.height * 3.0f};
    return !grown.Overlaps(view);
}

void LayoutPass::Visit(SceneObject& object, const LayoutFrame* parent, const SceneObject* viewport, const Rect* sight)
{
    if (!object.ActiveSelf()) {
        return;
    }
    ++visited;
    Canvas* canvas = object.EnabledComponent<Canvas>();
    LayoutFrame frame;
    if (!parent) {
        if (!canvas) {
            for (auto& child : object.Children()) {
                Visit(*child, nullptr);
            }
            return;
        }
        frame = RootCanvasFrame(object, *canvas);
        canvas->root = true;
    } else if (auto* rect = object.EnabledComponent<LayoutRect>()) {
        frame = Arrange(object, *rect, *parent);
    } else {
        frame = *parent;
    }
    if (canvas) {
        if (parent) {
            canvas->root = false;
        }
        canvas->frame = frame;
        canvas->hasLayout = true;
        canvases.emplace_back(canvas);
    }
    Rect ownSight;
    const bool outOfSight = sight && OutOfSight(frame.ScreenRect(), *sight);
    if (auto* rect = object.EnabledComponent<LayoutRect>()) {
        rect->childrenOutOfSight = outOfSight;
    }
    if (outOfSight) {
        return;
    }
    if (auto* scroll = object.EnabledComponent<ScrollView>()) {
        LayoutRect* view = scroll->Viewport();
        viewport = view ? &view->Owner() : nullptr;
    }
    if (&object == viewport) {
        // Laid out just now, ahead of what it shows.
        ownSight = frame.ScreenRect();
        sight = &ownSight;
        viewport = nullptr;
    }
    if (auto* group = object.EnabledComponent<LayoutGroup>()) {
        group->ArrangeChildren(frame.local.Size(), MeasureAt(frame.unitScale));
    }
    for (auto& child : object.Children()) {
        Visit(*child, &frame, viewport, sight);
    }
    if (auto* scroll = object.EnabledComponent<ScrollView>(); scroll && scroll->TakeLayoutChange()) {
        rebuild.emplace_back(&object);
    }
}

}  // namespace Platform
