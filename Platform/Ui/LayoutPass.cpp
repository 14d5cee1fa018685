// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/Ui/LayoutPass.h"

#include "Platform/Core/SceneObject.h"
#include "Platform/Ui/Canvas.h"
#include "Platform/Ui/CanvasScaler.h"
#include "Platform/Ui/ClipRect.h"
#include "Platform/Ui/FitToContent.h"
#include "Platform/Ui/Graphic.h"
#include "Platform/Ui/GroupOpacity.h"
#include "Platform/Ui/LayoutGroup.h"
#include "Platform/Ui/LayoutRect.h"
#include "Platform/Ui/ScrollView.h"
#include "Platform/Ui/TextLabel.h"

#include <algorithm>

namespace Platform {

namespace {
// The object and its ancestors, from the root down.
std::vector<const SceneObject*> Chain(const SceneObject& object)
{
    std::vector<const SceneObject*> chain;
    // Collected from the object upward, then reversed, so index 0 is the root and the last entry
    // is the object itself.
    for (const SceneObject* at = &object; at; at = at->Parent()) {
        chain.push_back(at);
    }
    std::reverse(chain.begin(), chain.end());
    return chain;
}

}  // namespace

// Compares the two root-down chains. Where they first differ the entries are siblings, and the
// sibling index decides; with no difference the shorter chain is the ancestor and comes first. An
// object is not before itself.
bool LayoutPass::SceneBefore(const SceneObject& a, const SceneObject& b)
{
    std::vector<const SceneObject*> first = Chain(a);
    std::vector<const SceneObject*> second = Chain(b);
    for (std::size_t i = 0; i < first.size() && i < second.size(); ++i) {
        if (first[i] != second[i]) {
            return first[i]->SiblingIndex() < second[i]->SiblingIndex();
        }
    }
    return first.size() < second.size();
}

namespace {

// Whether layer `a` is drawn over layer `b`.
bool LayerAbove(const Canvas& a, const Canvas& b)
{
    if (a.SortOrder() != b.SortOrder()) {
        return a.SortOrder() > b.SortOrder();
    }
    // On equal sort orders the canvas later in the scene is drawn on top.
    return LayoutPass::SceneBefore(b.Owner(), a.Owner());
}

// The opacity an object draws at, from the groups at and above it.
float AlphaAt(const SceneObject& object)
{
    std::vector<const SceneObject*> chain = Chain(object);
    float alpha = 1.0f;
    for (const SceneObject* at : chain) {
        at->ForEachComponent<GroupOpacity>([&](GroupOpacity& group, Behaviour&) {
            if (group.Enabled()) {
                // A group that ignores its parents restarts the product: 0.5, then an ignoring
                // 0.8, then 0.5 gives 0.4, not 0.2.
                alpha = group.IgnoresParentGroups() ? group.Alpha() : alpha * group.Alpha();
            }
        });
    }
    return alpha;
}

bool Clips(const SceneObject& object)
{
    return object.EnabledComponent<ScrollView>() || object.EnabledComponent<ClipRect>();
}

// One enabled, shown graphic that fills the rectangle opaquely is enough, whatever else the object
// draws.
bool PaintsOpaque(const SceneObject& object)
{
    bool opaque = false;
    object.ForEachComponent<Graphic>([&](Graphic& graphic, Behaviour&) {
        opaque = opaque || (graphic.Enabled() && graphic.Shown() && graphic.PaintsWholeRectOpaque());
    });
    return opaque;
}

bool CoversRect(const Rect& rect, int width, int height)
{
    // A hundredth of a pixel for rounding; a real gap is wider.
    constexpr float slack = 0.01f;
    // The rectangle may reach past the screen. At width 1920, a left edge at 0.005 and a right
    // edge at 1919.995 still count as covering.
    return rect.x <= slack && rect.y <= slack && rect.x + rect.width >= static_cast<float>(width) - slack &&
           rect.y + rect.height >= static_cast<float>(height) - slack;
}
}  // namespace

SceneObject* Cover::Object() const { return path.empty() ? nullptr : path.back().Get(); }

// Answers false whenever it cannot tell (no cover, a path step gone, an object in no canvas), so a
// doubtful object counts as visible.
bool Cover::Hides(const SceneObject& object) const
{
    const Canvas* own = layer.Get();
    if (path.empty() || !own) {
        return false;
    }
    std::vector<const SceneObject*> chain = Chain(object);
    // The root canvas the object draws in.
    const Canvas* objectLayer = nullptr;
    std::size_t layerDepth = 0;
    // Searched from the root down, so the first enabled canvas is the outermost one; canvases
    // nested inside it do not make a layer of their own.
    for (std::size_t i = 0; i < chain.size() && !objectLayer; ++i) {
        if (auto* canvas = chain[i]->EnabledComponent<Canvas>()) {
            objectLayer = canvas;
            layerDepth = i;
        }
    }
    if (!objectLayer) {
        return false;
    }
    if (objectLayer != own) {
        return LayerAbove(*own, *objectLayer);
    }
    // Follows both paths down from the shared canvas until they part. If the cover's step is child
    // 2, an object under child 1 is hidden and one under child 3 is drawn over the cover.
    for (std::size_t depth = 0; depth < path.size() && layerDepth + depth < chain.size(); ++depth) {
        const SceneObject* step = path[depth].Get();
        const SceneObject* at = chain[layerDepth + depth];
        if (!step) {
            return false;
        }
        if (step != at) {
            // Sibling indices only compare under one parent, so a step that has since moved
            // elsewhere hides nothing.
            return at->Parent() == step->Parent() && at->SiblingIndex() < step->SiblingIndex();
        }
    }
    // One of the objects above the cover, the cover, or inside it.
    return false;
}

// Checks the cover again from the stored layout, without a new walk, so the screen rectangle it
// reads must be up to date; Run calls it after its first walk.
bool Cover::Holds(int screenWidth, int screenHeight) const
{
    SceneObject* object = Object();
    Canvas* canvas = layer.Get();
    if (!object || !canvas || !canvas->IsActiveAndEnabled() || !object->ActiveInHierarchy()) {
        return false;
    }
    for (auto& step : path) {
        // The cover itself may clip, since that only cuts its children; a clipping object above it
        // could cut the cover.
        if (!step || (step.Get() != object && Clips(*step))) {
            return false;
        }
    }
    auto* rect = object->EnabledComponent<LayoutRect>();
    return rect && rect->HasLayout() && PaintsOpaque(*object) && AlphaAt(*object) >= 1.0f &&
           CoversRect(rect->ScreenRect(), screenWidth, screenHeight);
}

LayoutPass::LayoutPass(int screenWidth, int screenHeight, TextMetrics& metrics, Cover predicted, bool incremental)
    : width(screenWidth), height(screenHeight), metrics(metrics), predicted(std::move(predicted)), incremental(incremental)
{
}

void LayoutPass::Run(const std::vector<std::unique_ptr<SceneObject>>& roots)
{
    // A full pass forces every root; an incremental one lets the marks decide what is placed.
    for (auto& root : roots) {
        Visit(*root, nullptr, {}, !incremental);
    }
    // An incremental walk may not have reached the cover, so it is entered here by hand and
    // competes with the covers this walk found.
    if (SceneObject* still = predicted.Object(); still && predicted.Holds(width, height)) {
        // Placed just now or kept from before, it hides what it hid.
        NoteCover(*still, *predicted.layer);
    } else if (!predicted.Empty()) {
        // The cover went: what it hid is placed now, with everything else.
        predicted = {};
        // The second walk lists every canvas again. The size changes noted so far stay, because
        // their new frames are already stored and would not be seen as changes twice.
        canvases.clear();
        for (auto& root : roots) {
            Visit(*root, nullptr, {}, true);
        }
    }
    // The next pass puts them back, as a full one would.
    for (auto& ref : movedInGroups) {
        if (SceneObject* moved = ref.Get()) {
            moved->MarkLayoutChanged();
            if (SceneObject* up = moved->Parent()) {
                up->MarkLayoutChanged();
            }
        }
    }
}

bool LayoutPass::CoversScreen(const SceneObject& object, const LayoutFrame& frame) const
{
    return object.EnabledComponent<LayoutRect>() && PaintsOpaque(object) && CoversRect(frame.ScreenRect(), width, height);
}

// Keeps the topmost candidate: within one layer the later object in scene order, between layers
// the one whose canvas is drawn above.
void LayoutPass::NoteCover(SceneObject& object, Canvas& layer)
{
    if (SceneObject* best = cover.Object(); best && cover.layer) {
        Canvas& bestLayer = *cover.layer;
        const bool above = &bestLayer == &layer ? LayoutPass::SceneBefore(*best, object) : LayerAbove(layer, bestLayer);
        if (!above) {
            return;
        }
    }
    cover.layer = &layer;
    cover.path.clear();
    // Stops at the canvas object, so after the reversal the path starts with the canvas and ends
    // with the cover. Visit and Hides count their depths from that start.
    for (SceneObject* at = &object; at; at = at->Parent()) {
        cover.path.emplace_back(at);
        if (at == &layer.Owner()) {
            break;
        }
    }
    std::reverse(cover.path.begin(), cover.path.end());
}

LayoutFrame LayoutPass::RootCanvasFrame(SceneObject& object, Canvas& canvas)
{
    Vec2 screen{static_cast<float>(width), static_cast<float>(height)};
    float scale = 1.0f;
    if (auto* scaler = object.EnabledComponent<CanvasScaler>()) {
        scale = CanvasScaler::ScaleFactor(screen, scaler->ReferenceResolution(), scaler->MatchWidthOrHeight());
    }
    LayoutFrame frame;
    // The canvas measures the screen in its own units, with the origin at the centre: 1920 x 1080
    // at scale 1.5 gives 1280 x 720 units from (-640, -360), and the origin at pixel (960, 540).
    Vec2 size = Times(screen, 1.0f / scale);
    frame.local = {-size.x * 0.5f, -size.y * 0.5f, size.x, size.y};
    frame.origin = Times(screen, 0.5f);
    frame.scale = {scale, scale};
    frame.unitScale = scale;
    Transform& placement = object.PlacementForLayout();
    placement.position = {frame.origin.x, frame.origin.y, placement.position.z};
    placement.scale = {scale, scale, 1.0f};
    // Compared while the canvas still holds its last frame, which Visit overwrites afterwards. A
    // first layout is not a size change.
    if (canvas.hasLayout && !Near(canvas.frame.local.Size(), size)) {
        sizeChanged.emplace_back(&object);
        rebuild.emplace_back(&object);
    }
    // A LayoutRect on the root canvas object takes the screen's frame; its anchors and offsets are
    // not used.
    if (auto* rect = object.EnabledComponent<LayoutRect>()) {
        rect->parentSize = size;
        rect->frame = frame;
        rect->hasLayout = true;
        rect->laidOutAnchoredPosition = rect->AnchoredPosition();
    }
    return frame;
}

// The returned function keeps a pointer to this pass, so it must not outlive it. Each axis is
// answered apart: a child fitted only in height keeps the width it was offered.
std::function<Vec2(LayoutRect&, Vec2)> LayoutPass::MeasureAt(float unitScale)
{
    return [this, unitScale](LayoutRect& child, Vec2 offered) {
        auto* fit = child.Owner().EnabledComponent<FitToContent>();
        if (!fit) {
            return offered;
        }
        // Preferred may call a nested group, which measures its own children through MeasureAt
        // again; the recursion ends at a label or at a child that is not fitted.
        Vec2 wanted = Preferred(child.Owner(), offered, unitScale);
        return Vec2{fit->FitsAxis(0) ? wanted.x : offered.x, fit->FitsAxis(1) ? wanted.y : offered.y};
    };
}

// A layout group decides before a label on the same object; with neither, the current size is
// returned, so fitting changes nothing.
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

// Turns anchors and offsets into a frame in four steps: place, fit to content, take over moves
// made through the transform, then write the transform and store the frame.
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
        // Placed again from the changed rectangle, so the position below matches the fitted size.
        placed = LayoutRect::Place(parent.local, rect.anchorMin, rect.anchorMax, rect.offsetMin, rect.offsetMax);
    }
    Vec2 pivotPoint = Plus(placed.Min(), Times(placed.Size(), rect.pivot));
    // Code (or an animation) that moved the local position moved the rectangle.
    Transform& placement = object.PlacementForLayout();
    // The difference is a move only against a position this pass wrote under the same parent. On a
    // first layout or after a change of parent the transform is simply overwritten.
    if (rect.wrotePosition && rect.writtenParent == object.Parent()) {
        Vec2 local{placement.position.x, placement.position.y};
        Vec2 moved = Minus(local, rect.writtenPosition);
        if (!Near(moved, {0.0f, 0.0f}, 1e-4f)) {
            // Both offsets shift alike, so the size stays. Written at (60, 45) and found at (70,
            // 45), the rectangle moves by (10, 0) and keeps that place in later passes.
            rect.offsetMin = Plus(rect.offsetMin, moved);
            rect.offsetMax = Plus(rect.offsetMax, moved);
            pivotPoint = Plus(pivotPoint, moved);
            if (object.Parent() && object.Parent()->EnabledComponent<LayoutGroup>()) {
                movedInGroups.emplace_back(&object);
            }
        }
    }
    Vec2 size = placed.Size();
    LayoutFrame frame;
    // Local coordinates have the pivot at zero: 100 x 50 with a pivot of (0.5, 0.5) runs from
    // (-50, -25).
    frame.local = {-size.x * rect.pivot.x, -size.y * rect.pivot.y, size.x, size.y};
    frame.origin = parent.ToScreen(pivotPoint);
    frame.scale = Times(parent.scale, Vec2{placement.scale.x, placement.scale.y});
    // The object's own scale goes into `scale` but not here, so a scaled object's text is still
    // measured at the canvas's scale.
    frame.unitScale = parent.unitScale;
    placement.position = {pivotPoint.x, pivotPoint.y, placement.position.z};
    rect.wrotePosition = true;
    // Remembered so that the next pass can tell a move by other code from its own writing.
    rect.writtenPosition = pivotPoint;
    rect.writtenParent = object.Parent();
    Store(object, rect, frame);
    return frame;
}

void LayoutPass::Store(SceneObject& object, LayoutRect& rect, const LayoutFrame& frame)
{
    // Must come before the frame is replaced, as it compares the old size with the new one.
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
    // With a view starting at y 0, a rectangle 100 high at y -250 grows to -350 up to -50 and is
    // out; at y -150 it grows to 50 and counts as near.
    Rect grown{rect.x - rect.width, rect.y - rect.height, rect.width * 3.0f, rect.height * 3.0f};
    return !grown.Overlaps(view);
}

// Places one object, then its children. `walk` is passed by value, so what one child changes in it
// never reaches its siblings.
void LayoutPass::Visit(SceneObject& object, const LayoutFrame* parent, Walk walk, bool force)
{
    // Returns before the marks are cleared, so an inactive object keeps them.
    if (!object.ActiveSelf()) {
        return;
    }
    force = force || object.LayoutChanged();
    if (!force && !object.LayoutChangedBelow()) {
        return;
    }
    ++visited;
    // Whether a child placed now was marked again while it was (a mark made during the pass).
    bool waiting = false;
    auto stillWaits = [](const SceneObject& child) {
        return child.ActiveSelf() && (child.LayoutChanged() || child.LayoutChangedBelow());
    };
    Canvas* canvas = object.EnabledComponent<Canvas>();
    LayoutFrame frame;
    bool beneathCover = false;
    if (!parent) {
        if (!canvas) {
            for (auto& child : object.Children()) {
                Visit(*child, nullptr, {}, force);
                waiting = waiting || stillWaits(*child);
            }
            object.ClearLayoutMarks(waiting);
            return;
        }
        // An object visited only on the way to a marked one reuses its stored frame, unless it was
        // never laid out.
        frame = force || !canvas->hasLayout ? RootCanvasFrame(object, *canvas) : canvas->frame;
        canvas->root = true;
        walk = {};
        walk.layer = canvas;
        // Groups above the canvas were not gathered on the way down, so they are read here; the
        // canvas object's own groups follow below.
        walk.alpha = object.Parent() ? AlphaAt(*object.Parent()) : 1.0f;
        if (Canvas* coverLayer = predicted.layer.Get()) {
            if (coverLayer == canvas && predicted.path.front().Get() == &object) {
                walk.onPath = 0;
                seenPredictedLayer = true;
            } else {
                beneathCover = canvas->SortOrder() < coverLayer->SortOrder() ||
                               (canvas->SortOrder() == coverLayer->SortOrder() && !seenPredictedLayer);
            }
        }
    } else if (auto* rect = object.EnabledComponent<LayoutRect>()) {
        frame = force || !rect->hasLayout ? Arrange(object, *rect, *parent) : rect->frame;
    } else {
        // Without a LayoutRect the object is transparent to layout: its children are placed
        // against the parent's frame.
        frame = *parent;
    }
    if (canvas) {
        if (parent) {
            canvas->root = false;
            walk.nested = true;
        }
        canvas->frame = frame;
        canvas->hasLayout = true;
        canvases.emplace_back(canvas);
    }
    bool outOfSight = false;
    if (auto* rect = object.EnabledComponent<LayoutRect>()) {
        // Sight is judged only when the object is placed; a walk passing through relies on the
        // remembered answer.
        if (force) {
            rect->childrenOutOfSight = walk.sight && OutOfSight(frame.ScreenRect(), *walk.sight);
        }
        outOfSight = rect->childrenOutOfSight;
    }
    if (outOfSight) {
        // The children keep their marks, which do not matter: what brings
        // them into sight places them again, whole.
        object.ClearLayoutMarks(false);
        return;
    }
    object.ForEachComponent<GroupOpacity>([&](GroupOpacity& group, Behaviour&) {
        if (group.Enabled()) {
            walk.alpha = group.IgnoresParentGroups() ? group.Alpha() : walk.alpha * group.Alpha();
        }
    });
    // Tested before the object's own clipping is added to `walk`, because that clipping affects
    // its children and not its own graphic.
    if (walk.layer && !walk.nested && !walk.clipped && walk.alpha >= 1.0f && CoversScreen(object, frame)) {
        NoteCover(object, *walk.layer);
    }
    // Set before the viewport test below, so a scroll view that is its own viewport works too.
    if (auto* scroll = object.EnabledComponent<ScrollView>()) {
        LayoutRect* view = scroll->Viewport();
        walk.viewport = view ? &view->Owner() : nullptr;
    }
    if (&object == walk.viewport) {
        // Laid out just now, ahead of what it shows.
        walk.sight = frame.ScreenRect();
        walk.viewport = nullptr;
    }
    if (Clips(object)) {
        walk.clipped = true;
    }
    if (force) {
        // The group writes the children's anchors and offsets, which Arrange reads when the loop
        // below visits them, so it must run first.
        if (auto* group = object.EnabledComponent<LayoutGroup>()) {
            group->ArrangeChildren(frame.local.Size(), MeasureAt(frame.unitScale));
        }
    }
    // On the cover's path, the children before the next step are beneath it.
    const SceneObject* next = nullptr;
    if (walk.onPath && *walk.onPath + 1 < predicted.path.size()) {
        next = predicted.path[*walk.onPath + 1].Get();
        // If the next step has moved to another parent, the loop would never meet it and would
        // skip every child; without it, all are visited.
        if (next && next->Parent() != &object) {
            next = nullptr;
        }
    }
    // Copied because the loop overwrites `walk.onPath` for each child.
    const std::optional<std::size_t> depth = walk.onPath;
    bool before = next != nullptr || beneathCover;
    for (auto& child : object.Children()) {
        if (child.get() == next) {
            before = false;
        }
        // Beneath the cover, a child keeps its marks, which do not matter:
        // the pass that finds the cover gone places everything.
        if (!before) {
            // Only the next step continues the path, one deeper; siblings after it are drawn over
            // the cover and are laid out in full.
            walk.onPath = child.get() == next ? std::optional<std::size_t>(*depth + 1) : std::nullopt;
            Visit(*child, &frame, walk, force);
            waiting = waiting || stillWaits(*child);
        }
    }
    if (auto* scroll = object.EnabledComponent<ScrollView>(); scroll && scroll->TakeLayoutChange()) {
        rebuild.emplace_back(&object);
    }
    // Cleared last, since `waiting` is known only once the children are done.
    object.ClearLayoutMarks(waiting);
}

}  // namespace Platform
