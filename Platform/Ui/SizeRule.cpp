// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/Ui/SizeRule.h"

#include "Platform/Core/SceneObject.h"
#include "Platform/Ui/Screen.h"
#include "Platform/Ui/Selectable.h"
#include "Platform/Ui/TextLabel.h"

#include <fmt/format.h>

namespace Platform {

namespace {

// Walks the active part of a scene tree and lists the controls and texts drawn smaller than limits
// given in millimetres. The constructor turns the limits into pixels, Visit compares them with the
// sizes last laid out and drawn, and Millimetres turns those back for the message.
constexpr float MILLIMETRES_PER_INCH = 25.4f;

}  // namespace

// At 254 dots per inch, 9 mm becomes 90 pixels and 2.5 mm becomes 25. The density must not be
// zero, since Millimetres divides by it.
SizeRule::SizeRule(float dotsPerInch, float touchMillimetres, float textMillimetres)
    : dotsPerInch(dotsPerInch),
      touchPixels(touchMillimetres * dotsPerInch / MILLIMETRES_PER_INCH),
      textPixels(textMillimetres * dotsPerInch / MILLIMETRES_PER_INCH)
{
}

float SizeRule::Millimetres(float pixels) const { return pixels * MILLIMETRES_PER_INCH / dotsPerInch; }

std::vector<SizeRule::Fault> SizeRule::Check(const Screen& screen, const SceneObject& root) const
{
    std::vector<Fault> faults;
    if (root.ActiveInHierarchy()) {
        Visit(screen, root, faults);
    }
    return faults;
}

void SizeRule::Visit(const Screen& screen, const SceneObject& object, std::vector<Fault>& faults) const
{
    bool touchable = false;
    // One enabled Selectable is enough. Interactable is not asked, so a switched-off control is
    // measured too.
    for (const Selectable* selectable : object.GetComponents<Selectable>()) {
        touchable = touchable || selectable->Enabled();
    }
    if (touchable) {
        // Half a pixel of slack for the rounding of layouts scaled to the window.
        auto rect = screen.WindowRectOf(object);
        // One short side is enough for a fault: with a limit of 90, 89.5 passes and 89.4 is
        // listed.
        if (rect && (rect->width + 0.5f < touchPixels || rect->height + 0.5f < touchPixels)) {
            faults.push_back({object.Path(), fmt::format("touch {:.1f} x {:.1f} mm ({:.0f} x {:.0f} px)", Millimetres(rect->width),
                                                         Millimetres(rect->height), rect->width, rect->height)});
        }
    }
    const TextLabel* label = object.GetComponent<TextLabel>();
    if (label && label->Enabled() && !label->Text().empty() && label->DrawnBlock()) {
        float pixels = static_cast<float>(label->DrawnBlock()->style.pixelSize) * label->DrawnScale();
        if (pixels + 0.5f < textPixels) {
            faults.push_back({object.Path(), fmt::format("text {:.1f} mm ({:.0f} px)", Millimetres(pixels), pixels)});
        }
    }
    // An inactive child leaves out its whole subtree; Check has already tested the root.
    for (const auto& child : object.Children()) {
        if (child->ActiveInHierarchy()) {
            Visit(screen, *child, faults);
        }
    }
}

}  // namespace Platform
