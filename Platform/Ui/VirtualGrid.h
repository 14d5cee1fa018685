// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/Core/FieldDeclarations.h"
#include "Platform/Core/Handle.h"
#include "Platform/Ui/GridLayout.h"

#include <type_traits>
#include <utility>
#include <vector>

namespace Platform {

class SceneObject;
class ScrollView;

// What a VirtualGrid shows: an object (a child of the grid) for an item
// whose row comes near the view, given back once the row has gone.
class VirtualGridSource {
public:
    // The object showing item `index`, or null when it cannot be shown.
    virtual SceneObject* ShowItem(int index) = 0;
    // `shown` (handed out for item `index`) is no longer needed.
    virtual void HideItem(int index, SceneObject& shown) = 0;

protected:
    ~VirtualGridSource() = default;
};

// A grid of many items, laid out as GridLayout lays out its children, that
// keeps objects only for the items near its scroll view's sight: the rows in
// sight and `marginRows` more on each side. Its preferred size is the one of
// all its items, so the scroll range is the whole list's. A grid of at most
// `showAllUpTo` items shows them all, wherever it is scrolled to. The rows
// shown are chosen by the layout pass, as it places the content, so a
// scroll is followed in the same frame. Shown objects are kept in item order
// among the grid's active children.
class VirtualGrid : public GridLayout {
public:
    static void Describe(FieldList<VirtualGrid>& fields);

    // Shows `count` items from `source`, asked while `owner` lives.
    template <class Owner>
    void SetItems(int count, Owner* owner)
    {
        static_assert(std::is_base_of_v<VirtualGridSource, Owner> && std::is_base_of_v<Handled, Owner>);
        SetItems(count, static_cast<VirtualGridSource*>(owner), static_cast<const Handled*>(owner)->Id());
    }
    // Gives every shown object back and shows nothing.
    void Clear();

    int ItemCount() const { return count; }
    // The shown items' indices, first to one past the last.
    std::pair<int, int> ShownItems() const;
    // The object shown for item `index`, or null.
    SceneObject* ShownObject(int index) const;

    Vec2 PreferredSize(Vec2 currentSize, const Measure& measure) const override;
    void ArrangeChildren(Vec2 size, const Measure& measure) override;

private:
    void SetItems(int count, VirtualGridSource* source, HandleId owner);
    VirtualGridSource* Source() const;
    // The items of the rows in sight, with the margin, for cells placed as `cells`.
    std::pair<int, int> ItemsNearSight(const Cells& cells) const;
    ScrollView* Scroller() const;
    void Show(std::pair<int, int> items);

    int showAllUpTo = 0;
    int marginRows = 1;

    int count = 0;
    VirtualGridSource* source = nullptr;
    HandleId sourceOwner;
    struct Shown {
        int index;
        Ref<SceneObject> object;
    };
    std::vector<Shown> shown;  // by index
    std::vector<Shown> kept;   // reused while the shown items change
};

}  // namespace Platform
