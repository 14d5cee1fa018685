// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/Ui/ScrollHint.h"

#include "Platform/Core/SceneObject.h"
#include "Platform/Ui/ScrollView.h"

namespace Platform {

namespace {

// Less than this (viewport units) below the edge is the end, not more to read.
constexpr float kEndSlack = 2.0f;

}  // namespace

void ScrollHint::OnEnabled()
{
    if (auto* scroll = Owner().GetComponent<ScrollView>()) {
        listener = scroll->onValueChanged.AddListener([this](Vec2) { Refresh(); });
    }
    Refresh();
}

void ScrollHint::OnDisabled()
{
    if (auto* scroll = Owner().GetComponent<ScrollView>(); scroll && listener) {
        scroll->onValueChanged.RemoveListener(listener);
    }
    listener = 0;
}

// The content's size is known after the layout pass places it.
void ScrollHint::OnLayoutRebuild(LayoutPhase phase)
{
    if (phase == LayoutPhase::Arrange) {
        Refresh();
    }
}

void ScrollHint::Refresh()
{
    SceneObject* shown = target.Get();
    auto* scroll = Owner().GetComponent<ScrollView>();
    if (!shown || !scroll) {
        return;
    }
    // Viewport units, y up: the content's lower edge below the viewport's means more below.
    bool more = scroll->ContentBounds().y < scroll->ViewBounds().y - kEndSlack;
    if (shown->ActiveSelf() != more) {
        shown->SetActive(more);
    }
}

}  // namespace Platform

STORY_COMPONENT(Platform::ScrollHint, "ScrollHint")
