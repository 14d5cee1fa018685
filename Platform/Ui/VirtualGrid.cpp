// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/Ui/VirtualGrid.h"

#include "Platform/Core/SceneObject.h"
#include "Platform/Core/TypeRegistry.h"
#include "Platform/Ui/LayoutRect.h"
#include "Platform/Ui/ScrollView.h"

#include <algorithm>
#include <cmath>

namespace Platform {

// Lays out a grid of many items while holding objects only for the rows near the visible part of a
// scroll view. Each ArrangeChildren works out the range of items in sight, has Show ask the source
// for those missing and give back those no longer needed, and then places what is shown. `shown`
// stays sorted by item index, which the lookups rely on. The source is used only while its owner's
// handle resolves.
void VirtualGrid::Describe(FieldList<VirtualGrid>& fields)
{
    fields.Inherit<GridLayout>().Field("showAllUpTo", &VirtualGrid::showAllUpTo).Field("marginRows", &VirtualGrid::marginRows);
}

void VirtualGrid::SetItems(int itemCount, VirtualGridSource* itemSource, HandleId owner)
{
    // Has to come first: it gives the shown objects back to the old source, which the lines below
    // replace.
    Clear();
    count = std::max(0, itemCount);
    source = itemSource;
    sourceOwner = owner;
}

void VirtualGrid::Clear()
{
    // When the source's owner is gone nobody is told, and the entries are just forgotten.
    if (VirtualGridSource* from = Source()) {
        for (const Shown& entry : shown) {
            if (SceneObject* object = entry.object.Get()) {
                from->HideItem(entry.index, *object);
            }
        }
    }
    shown.clear();
    count = 0;
    source = nullptr;
    sourceOwner = {};
    LayoutRect::NoteChange(this);
}

VirtualGridSource* VirtualGrid::Source() const
{
    return source && HandleTable::Resolve(sourceOwner) ? source : nullptr;
}

std::pair<int, int> VirtualGrid::ShownItems() const
{
    return shown.empty() ? std::pair{0, 0} : std::pair{shown.front().index, shown.back().index + 1};
}

SceneObject* VirtualGrid::ShownObject(int index) const
{
    auto found = std::lower_bound(shown.begin(), shown.end(), index, [](const Shown& entry, int at) { return entry.index < at; });
    return found != shown.end() && found->index == index ? found->object.Get() : nullptr;
}

// Counts all items, not just the shown ones, so the scrollable height doesn't change as rows come
// and go.
Vec2 VirtualGrid::PreferredSize(Vec2 currentSize, const Measure&) const { return PreferredSizeFor(count, currentSize.x); }

ScrollView* VirtualGrid::Scroller() const
{
    const LayoutRect* own = Owner().GetComponent<LayoutRect>();
    for (const SceneObject* at = Owner().Parent(); at && own; at = at->Parent()) {
        // A scroll view counts only when this grid's own rectangle is its content; others further
        // out are passed over.
        if (auto* scroll = at->EnabledComponent<ScrollView>(); scroll && scroll->Content() == own) {
            return scroll;
        }
    }
    return nullptr;
}

std::pair<int, int> VirtualGrid::ItemsNearSight(const Cells& cells) const
{
    if (count <= showAllUpTo) {
        return {0, count};
    }
    ScrollView* scroll = Scroller();
    if (!scroll) {
        return {0, count};  // nothing moves it: all of it is in sight
    }
    const int margin = std::max(0, marginRows);
    const LayoutRect* own = Owner().GetComponent<LayoutRect>();
    const LayoutRect* view = scroll->Viewport();
    const float step = cells.size.y + Spacing().y;
    if (!view || !view->HasLayout() || !own->HasLayout() || step <= 0.0f) {
        // Without a layout to measure against, starts with the top rows: a margin of 1 and 4
        // columns give at most 8 items.
        return {0, std::min(count, (margin + 1) * cells.columns)};
    }
    // The viewport in the grid's own units (y up), measured down from the grid's upper edge.
    const LayoutFrame& frame = own->Frame();
    const Rect sight = view->ScreenRect();
    const Rect inOwn = Rect::FromCorners(frame.FromScreen(sight.Min()), frame.FromScreen(sight.Max()));
    const float upperEdge = frame.local.y + frame.local.height;
    const float sightTop = upperEdge - (inOwn.y + inOwn.height) - cells.top;
    const float sightBottom = upperEdge - inOwn.y - cells.top;
    const float lastRow = static_cast<float>(cells.rows - 1);
    // With no top offset, a step of 100, a margin of 1 and a view from 250 to 650 below the upper
    // edge, the rows are 1 to 7. The limits reach one past each end so that a view wholly above or
    // below the grid gives last < first, and clamping before the casts keeps the values within
    // int.
    const float firstShown = std::clamp(std::floor(sightTop / step) - static_cast<float>(margin), 0.0f, lastRow + 1.0f);
    const float lastShown = std::clamp(std::floor(sightBottom / step) + static_cast<float>(margin), -1.0f, lastRow);
    if (lastShown < firstShown) {
        return {0, 0};
    }
    const int first = static_cast<int>(firstShown) * cells.columns;
    // The last row may be partly filled, so the end is cut to `count`.
    return {first, std::min(count, (static_cast<int>(lastShown) + 1) * cells.columns)};
}

void VirtualGrid::Show(std::pair<int, int> items)
{
    VirtualGridSource* from = Source();
    kept.clear();
    for (const Shown& entry : shown) {
        SceneObject* object = entry.object.Get();
        // An object that was switched off elsewhere is not kept: it is handed back and its item
        // asked for anew. All HideItem calls come before the first ShowItem, so a source can reuse
        // what it just got back.
        if (object && object->ActiveSelf() && from && entry.index >= items.first && entry.index < items.second) {
            kept.push_back(entry);
        } else if (object && from) {
            from->HideItem(entry.index, *object);
        }
    }
    shown.clear();
    if (!from) {
        return;
    }
    // A row come in above those kept goes ahead of them.
    bool reorder = false;
    std::size_t next = 0;
    for (int index = items.first; index < items.second; ++index) {
        if (next < kept.size() && kept[next].index == index) {
            shown.push_back(kept[next++]);
            continue;
        }
        if (SceneObject* object = from->ShowItem(index)) {
            // True when a new item precedes one still waiting in `kept`: with 8 to 11 kept and a
            // range of 4 to 12, item 4 sets it. An item the source gives no object for is left
            // out.
            reorder = reorder || next < kept.size();
            shown.push_back({index, object});
        }
    }
    if (reorder) {
        // Moving each to the end in index order leaves the siblings in index order too.
        for (const Shown& entry : shown) {
            if (SceneObject* object = entry.object.Get()) {
                object->SetAsLastSibling();
            }
        }
    }
}

void VirtualGrid::ArrangeChildren(Vec2 size, const Measure&)
{
    const Cells cells = CellsFor(count, size);
    Show(cells.columns == 0 ? std::pair{0, 0} : ItemsNearSight(cells));
    // Kept items are placed again as well, since the cells may have changed with `size`.
    for (const Shown& entry : shown) {
        SceneObject* object = entry.object.Get();
        if (auto* rect = object ? object->GetComponent<LayoutRect>() : nullptr) {
            PlaceInCell(*rect, cells, entry.index);
        }
    }
}

}  // namespace Platform

STORY_COMPONENT(Platform::VirtualGrid, "VirtualGrid")
