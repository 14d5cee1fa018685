// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/Ui/LayoutFit.h"

#include "Platform/Core/SceneObject.h"
#include "Platform/Ui/LayoutRect.h"
#include "Platform/Ui/Screen.h"
#include "Platform/Ui/ScrollView.h"
#include "Platform/Ui/Selectable.h"
#include "Platform/Ui/TextLabel.h"

#include <fmt/format.h>

#include <optional>

namespace Platform {

namespace {

// Pixels of rounding a layout scaled to the window may leave.
constexpr float kSlack = 1.0f;
// A line may overhang its box by this share of its height before it shows:
// the space between lines is part of a line.
constexpr float kLineOverhang = 0.3f;

bool Within(const Rect& inner, const Rect& outer, float slackX, float slackY)
{
    return inner.x >= outer.x - slackX && inner.y >= outer.y - slackY && inner.XMax() <= outer.XMax() + slackX &&
           inner.YMax() <= outer.YMax() + slackY;
}

std::string Size(const Rect& rect) { return fmt::format("{:.0f},{:.0f} {:.0f} x {:.0f} px", rect.x, rect.y, rect.width, rect.height); }

struct Walk {
    const Screen& screen;
    Rect window;
    std::vector<LayoutFault> faults;

    // `view`: where the scroll views around the object let it be seen; none outside scroll views.
    void Visit(const SceneObject& object, std::optional<Rect> view)
    {
        std::optional<Rect> rect = screen.WindowRectOf(object);
        bool touchable = false;
        for (const Selectable* selectable : object.GetComponents<Selectable>()) {
            touchable = touchable || selectable->Enabled();
        }
        if (touchable && rect) {
            // A control scrolled wholly out of view leaves an empty rectangle here and is no
            // fault.
            Rect seen = view ? rect->Intersect(*view) : *rect;
            if (!seen.IsEmpty() && !Within(seen, window, kSlack, kSlack)) {
                faults.push_back({object.Path(), "touch " + Size(seen) + " reaches off the screen"});
            }
        }
        const TextLabel* label = object.GetComponent<TextLabel>();
        if (label && label->Enabled() && !view && rect && !label->Text().empty() && label->DrawnBlock()) {
            // With a line height of 40 and a scale of 0.5, the text may pass the box by 40 * 0.5 *
            // 0.3 = 6 pixels, plus 1 of slack, above or below; sideways it gets the slack alone.
            float overhang = label->DrawnBlock()->lineHeight * label->DrawnScale() * kLineOverhang;
            if (!Within(label->DrawnRect(), *rect, kSlack, overhang + kSlack)) {
                faults.push_back({object.Path(), "text " + Size(label->DrawnRect()) + " spills out of its box " + Size(*rect)});
            }
        }
        // Narrowed after the object's own tests, so a scroll view's own rectangle is not cut by
        // its viewport. Inside nested scroll views only the overlap of the viewports counts.
        if (const ScrollView* scroll = object.GetComponent<ScrollView>(); scroll && scroll->Enabled() && scroll->Viewport()) {
            if (auto viewport = screen.WindowRectOf(scroll->Viewport()->Owner())) {
                view = view ? view->Intersect(*viewport) : *viewport;
            }
        }
        for (const auto& child : object.Children()) {
            if (child->ActiveInHierarchy()) {
                Visit(*child, view);
            }
        }
    }
};

}  // namespace

std::vector<LayoutFault> LayoutFit::Check(const Screen& screen, const SceneObject& root)
{
    Walk walk{screen, Rect{0.0f, 0.0f, static_cast<float>(screen.Width()), static_cast<float>(screen.Height())}, {}};
    if (root.ActiveInHierarchy()) {
        walk.Visit(root, std::nullopt);
    }
    return walk.faults;
}

}  // namespace Platform
