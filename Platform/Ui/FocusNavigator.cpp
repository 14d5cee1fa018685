// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/Ui/FocusNavigator.h"

#include "Platform/Core/Engine.h"
#include "Platform/Core/SceneObject.h"
#include "Platform/Ui/KeyShortcut.h"
#include "Platform/Ui/LayoutRect.h"
#include "Platform/Ui/ScrollView.h"
#include "Platform/Ui/Screen.h"
#include "Platform/Ui/Selectable.h"

#include <algorithm>
#include <cmath>

namespace Platform {

namespace {
// Keeps the keyboard focus on widgets a press could reach and draws the ring round the focused
// one. A key goes first to the ringed widget, then becomes a step in reading order, a change of
// row, a press or a shortcut. Each move gathers the reachable widgets and their window rectangles
// afresh, so no positions are kept between keys, just the focus and two flags. A move out of a
// scroll view first tries to scroll it, updates the layout and gathers again. A pointer press
// hides the ring and clears the flag for keys.
struct Placed {
    Selectable* widget;
    Rect rect;
    float MiddleX() const { return rect.x + rect.width * 0.5f; }
    float MiddleY() const { return rect.y + rect.height * 0.5f; }
};

// Rows from the top, each left to right.
std::vector<std::vector<Placed>> Rows(std::vector<Placed> placed)
{
    // Window y grows downwards, so ascending middles run from the top. The grouping below looks at
    // the latest row alone and relies on this order.
    std::stable_sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) { return a.MiddleY() < b.MiddleY(); });
    std::vector<std::vector<Placed>> rows;
    for (const Placed& item : placed) {
        if (!rows.empty()) {
            const Rect& first = rows.back().front().rect;
            // Compared with the row's first widget, not its latest, so a staircase of widgets
            // cannot chain into one row. If the first spans y 100 to 140, a middle of 135 joins
            // and 145 starts a new row.
            if (item.MiddleY() <= first.y + first.height) {
                rows.back().push_back(item);
                continue;
            }
        }
        rows.push_back({item});
    }
    for (auto& row : rows) {
        // Done after grouping, because `front()` had to stay the topmost widget until the rows
        // were complete.
        std::stable_sort(row.begin(), row.end(), [](const Placed& a, const Placed& b) { return a.rect.x < b.rect.x; });
    }
    return rows;
}
// The scroll view the widget moves in, or null.
ScrollView* ScrollOf(const Selectable& widget)
{
    // Starts at the parent, so a scroll view on the widget's own object does not count; the
    // nearest enabled one wins.
    for (const SceneObject* at = widget.Owner().Parent(); at; at = at->Parent()) {
        if (auto* scroll = at->EnabledComponent<ScrollView>()) {
            return scroll;
        }
    }
    return nullptr;
}
}  // namespace

bool FocusNavigator::ScrollOn(const Selectable& from, int step)
{
    ScrollView* scroll = ScrollOf(from);
    auto widget = screen.WindowRectOf(from.Owner());
    LayoutRect* viewport = scroll ? scroll->Viewport() : nullptr;
    auto view = viewport ? screen.WindowRectOf(viewport->Owner()) : std::nullopt;
    if (!widget || !view) {
        return false;
    }
    // A view that scrolls both ways, or neither, is treated as vertical.
    const bool vertical = scroll->Vertical() || !scroll->Horizontal();
    const int axis = vertical ? 1 : 0;
    Rect content = scroll->ContentBounds();
    Rect shown = scroll->ViewBounds();
    float range = vertical ? content.height - shown.height : content.width - shown.width;
    // Content that fits has nothing to bring in, and the range is a divisor further down.
    if (range <= 0.5f) {
        return false;
    }
    // Window pixels to move by: the widget goes to the viewport's leading
    // edge, so that it stays in sight and what follows it comes in; a page
    // when it is there already.
    float pixels = 0.0f;
    if (vertical) {
        // Forward aligns the widget's top with the viewport's top; backward aligns the two
        // bottoms.
        pixels = step > 0 ? widget->y - view->y : (view->y + view->height) - (widget->y + widget->height);
    } else {
        pixels = step > 0 ? widget->x - view->x : (view->x + view->width) - (widget->x + widget->width);
    }
    // Also taken when the widget already sticks out past that edge and the distance is negative. A
    // page is 0.8 of the viewport, so some of the old content stays in view.
    if (pixels < 1.0f) {
        pixels = 0.8f * (vertical ? view->height : view->width);
    }
    // Bounds are in layout units and the distance in pixels. For example, 380 pixels at scale 2
    // are 190 units; over a range of 950 that is 0.2, so a forward step from the top goes from 1
    // to 0.8.
    float units = pixels / std::max(0.001f, screen.UnitScaleOf(viewport->Owner()));
    Vec2 position = scroll->NormalizedPosition();
    // A reference into `position`, so writing `along` changes one axis and leaves the other as it
    // was.
    float& along = axis == 1 ? position.y : position.x;
    // The vertical position is 1 at the top, the horizontal 0 at the left.
    float moved = std::clamp(along + (vertical ? -1.0f : 1.0f) * static_cast<float>(step) * units / range, 0.0f, 1.0f);
    // Already at the end: false tells the caller to move on out of the view.
    if (std::abs(moved - along) < 1e-4f) {
        return false;
    }
    along = moved;
    scroll->StopMovement();
    scroll->SetNormalizedPosition(position);
    // The callers gather reachable widgets again straight after this and need rectangles from the
    // new scroll position.
    screen.UpdateLayout();
    return true;
}

bool FocusNavigator::IsReachable(const Selectable& widget, bool anywhere) const
{
    if (!widget.IsActiveAndEnabled() || !widget.InteractableInHierarchy()) {
        return false;
    }
    auto rect = screen.WindowRectOf(widget.Owner());
    if (!rect || rect->width <= 0.0f || rect->height <= 0.0f) {
        return false;
    }
    // Asks the screen what a press would hit, so a widget covered at its middle fails here.
    if (screen.PressTargetAt({rect->x + rect->width * 0.5f, rect->y + rect->height * 0.5f}) == &widget) {
        return true;
    }
    if (!anywhere) {
        return false;
    }
    // Test points lie 4 pixels inside the corners, or at the middle for small widgets: a width of
    // 6 gives 3.
    float inX = std::min(4.0f, rect->width * 0.5f);
    float inY = std::min(4.0f, rect->height * 0.5f);
    const Vec2 corners[] = {{rect->x + inX, rect->y + inY},
                            {rect->x + rect->width - inX, rect->y + inY},
                            {rect->x + inX, rect->y + rect->height - inY},
                            {rect->x + rect->width - inX, rect->y + rect->height - inY}};
    return std::any_of(std::begin(corners), std::end(corners), [&](Vec2 at) { return screen.PressTargetAt(at) == &widget; });
}

std::vector<Selectable*> FocusNavigator::Reachable() const
{
    std::vector<Placed> placed;
    for (auto& root : screen.GetEngine().Roots()) {
        for (Selectable* widget : root->GetComponentsInChildren<Selectable>()) {
            if (IsReachable(*widget)) {
                // The dereference relies on IsReachable having just found a rectangle for this
                // widget.
                placed.push_back({widget, *screen.WindowRectOf(widget->Owner())});
            }
        }
    }
    std::vector<Selectable*> ordered;
    for (auto& row : Rows(std::move(placed))) {
        for (auto& item : row) {
            ordered.push_back(item.widget);
        }
    }
    return ordered;
}

Selectable* FocusNavigator::Focused() const { return focused.Get(); }

void FocusNavigator::Show(Selectable* widget)
{
    focused = widget;
    // Passing null clears the focus and hides the ring together.
    ringShown = widget != nullptr;
    screen.GetEngine().RequestFrame();
}

void FocusNavigator::FocusOn(Selectable* widget)
{
    focused = widget;
    ringShown = false;
    screen.GetEngine().RequestFrame();
}

void FocusNavigator::FocusForLastInput(Selectable* widget)
{
    if (keysInUse) {
        Show(widget);
    } else {
        FocusOn(widget);
    }
}

void FocusNavigator::PointerPressed(Selectable* pressed)
{
    keysInUse = false;
    // When the ring is hidden and the focus is unchanged there is nothing to redraw, so no frame
    // is requested.
    if (ringShown || focused.Get() != pressed) {
        FocusOn(pressed);
    }
}

bool FocusNavigator::Move(int step)
{
    std::vector<Selectable*> widgets = Reachable();
    if (widgets.empty()) {
        return false;
    }
    auto at = std::find(widgets.begin(), widgets.end(), focused.Get());
    // No focus, or one that is no longer reachable: start from the end that the step comes from.
    if (at == widgets.end()) {
        Show(step > 0 ? widgets.front() : widgets.back());
        return true;
    }
    auto count = static_cast<std::ptrdiff_t>(widgets.size());
    std::ptrdiff_t next = (at - widgets.begin()) + step;
    Selectable* current = *at;
    // Leaving a scroll view (or wrapping round) first brings in what it hides.
    ScrollView* scroll = ScrollOf(*current);
    // Adding `count` before the remainder makes wrapping work both ways: with 3 widgets, 3 leads
    // to 0 and -1 to 2. This holds for the single steps used here.
    bool leaves = next < 0 || next >= count || ScrollOf(*widgets[static_cast<std::size_t>((next + count) % count)]) != scroll;
    if (scroll && leaves && ScrollOn(*current, step)) {
        widgets = Reachable();
        at = std::find(widgets.begin(), widgets.end(), current);
        // Scrolling took the current widget out of reach. The repeated call does not find it
        // either, so it starts from the first or last widget and does not scroll again.
        if (at == widgets.end()) {
            return Move(step);
        }
        count = static_cast<std::ptrdiff_t>(widgets.size());
        next = (at - widgets.begin()) + step;
    }
    Show(widgets[static_cast<std::size_t>((next + count) % count)]);
    return true;
}

// Works on the same rows as the reading order but, unlike Move, does not wrap. `scrolled` marks
// the repeat after a scroll, which limits one key press to a single scroll.
bool FocusNavigator::MoveRow(int step, bool scrolled)
{
    std::vector<Placed> placed;
    for (Selectable* widget : Reachable()) {
        placed.push_back({widget, *screen.WindowRectOf(widget->Owner())});
    }
    auto rows = Rows(std::move(placed));
    if (rows.empty()) {
        return false;
    }
    std::size_t row = 0;
    const Placed* current = nullptr;
    for (std::size_t r = 0; r < rows.size() && !current; ++r) {
        for (const Placed& item : rows[r]) {
            if (item.widget == focused.Get()) {
                row = r;
                current = &item;
            }
        }
    }
    if (!current) {
        // Both directions pick the leftmost widget of their row, so Up without a focus lands at
        // the start of the bottom row, not on the last widget.
        Show(step > 0 ? rows.front().front().widget : rows.back().front().widget);
        return true;
    }
    auto target = static_cast<std::ptrdiff_t>(row) + step;
    const Placed* nearest = nullptr;
    if (target >= 0 && target < static_cast<std::ptrdiff_t>(rows.size())) {
        float x = current->MiddleX();
        const auto& next = rows[static_cast<std::size_t>(target)];
        // On equal distances the first found wins, which is the one further left.
        nearest = &*std::min_element(next.begin(), next.end(), [x](const Placed& a, const Placed& b) {
            return std::abs(a.MiddleX() - x) < std::abs(b.MiddleX() - x);
        });
    }
    ScrollView* scroll = ScrollOf(*current->widget);
    // Scrolls when the next row is missing or its nearest widget lies outside this scroll view,
    // then looks for the row again.
    if (!scrolled && scroll && (!nearest || ScrollOf(*nearest->widget) != scroll) && ScrollOn(*current->widget, step)) {
        return MoveRow(step, true);
    }
    if (nearest) {
        Show(nearest->widget);
    }
    return true;  // at the first or last row the ring stays
}

bool FocusNavigator::PressShortcut(bool cancel)
{
    // Set here as well as in HandleKey because PressDefault and PressCancel come in without
    // passing through it.
    keysInUse = true;
    for (auto& root : screen.GetEngine().Roots()) {
        for (KeyShortcut* shortcut : root->GetComponentsInChildren<KeyShortcut>()) {
            auto* widget = shortcut->Owner().GetComponent<Selectable>();
            // The first match in scene order is pressed and ends the search; a shortcut whose
            // widget is out of reach is passed over, so a later one can answer.
            if (widget && shortcut->IsActiveAndEnabled() && (cancel ? shortcut->IsCancel() : shortcut->IsDefault()) &&
                IsReachable(*widget, true)) {
                widget->Press();
                return true;
            }
        }
    }
    return false;
}

bool FocusNavigator::PressDefault() { return PressShortcut(false); }

bool FocusNavigator::PressCancel() { return PressShortcut(true); }

bool FocusNavigator::HandleKey(Key key)
{
    keysInUse = true;
    Selectable* current = focused.Get();
    // A focus without a visible ring does not count, so Enter then goes to the default button
    // instead of the focused widget.
    bool onRing = current && ringShown && IsReachable(*current);
    // Asked before the switch, so the ringed widget can use a key, even an arrow or Tab, that
    // would otherwise move the focus.
    if (onRing && current->OnFocusedKey(key)) {
        return true;
    }
    switch (key) {
    case Key::Tab:
    case Key::Right:
        return Move(1);
    case Key::BackTab:
    case Key::Left:
        return Move(-1);
    case Key::Down:
        return MoveRow(1);
    case Key::Up:
        return MoveRow(-1);
    case Key::Space:
    case Key::Enter:
        if (onRing) {
            current->Press();
            return true;
        }
        // Space without a ring is reported as unused; Enter falls back to the default button.
        return key == Key::Enter && PressShortcut(false);
    case Key::Escape:
        return PressShortcut(true);
    default:
        return false;
    }
}

void FocusNavigator::DrawRing(DrawList& list) const
{
    Selectable* widget = focused.Get();
    // Tested at each draw, so the ring disappears while its widget is covered or scrolled away,
    // though the focus is kept.
    if (!ringShown || !widget || !IsReachable(*widget)) {
        return;
    }
    Rect rect = *screen.WindowRectOf(widget->Owner());
    float unit = std::max(1.0f, screen.UnitScaleOf(widget->Owner()));
    // Clipping to the whole screen lets the ring extend beyond a scroll view's edge.
    Rect whole{0.0f, 0.0f, static_cast<float>(screen.Width()), static_cast<float>(screen.Height())};
    // Out from the widget: a small gap, a dark band, a bright band, so that
    // the ring shows on light and dark screens alike.
    struct Band {
        float width;
        Color color;
    };
    const Band bands[] = {{std::round(4.0f * unit), {0.0f, 0.0f, 0.0f, 0.0f}},
                          {std::round(std::max(3.0f, 6.0f * unit)), {0.11f, 0.08f, 0.39f, 1.0f}},
                          {std::round(std::max(2.0f, 4.0f * unit)), {1.0f, 0.82f, 0.25f, 1.0f}}};
    float grown = 0.0f;
    for (const Band& band : bands) {
        float inner = grown;
        grown += band.width;
        // The transparent gap has already added its width to `grown`, which pushes the visible
        // bands outwards. At unit 1 the dark band covers 4 to 10 pixels from the widget and the
        // bright one 10 to 14.
        if (band.color.a <= 0.0f) {
            continue;
        }
        Rect outer{rect.x - grown, rect.y - grown, rect.width + 2.0f * grown, rect.height + 2.0f * grown};
        float line = grown - inner;
        // The left and right sides are shortened by one line at both ends, so the corners are
        // drawn once, by the top and bottom.
        const Rect sides[] = {
            {outer.x, outer.y, outer.width, line},
            {outer.x, outer.y + outer.height - line, outer.width, line},
            {outer.x, outer.y + line, line, outer.height - 2.0f * line},
            {outer.x + outer.width - line, outer.y + line, line, outer.height - 2.0f * line},
        };
        for (const Rect& side : sides) {
            DrawCommand command;
            command.kind = DrawCommand::Kind::Fill;
            command.rect = side;
            command.clip = whole;
            command.color = band.color;
            list.push_back(command);
        }
    }
}

}  // namespace Platform
