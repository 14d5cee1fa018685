// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/Ui/Canvas.h"

#include "Platform/Core/TypeRegistry.h"
#include "Platform/Ui/LayoutRect.h"

#include <algorithm>

namespace Platform {

namespace {
// Kept by the life cycle: every enabled canvas is disabled before it goes.
std::vector<Canvas*> liveCanvases;
}  // namespace

const std::vector<Canvas*>& Canvas::Live() { return liveCanvases; }

void Canvas::OnEnabled() { liveCanvases.push_back(this); }

void Canvas::OnDisabled() { std::erase(liveCanvases, this); }

void Canvas::Describe(FieldList<Canvas>& fields) { fields.Field("sortOrder", &Canvas::sortOrder); }

void Canvas::SetSortOrder(int value)
{
    sortOrder = value;
    LayoutRect::NoteChange(this);
}

}  // namespace Platform

STORY_COMPONENT(Platform::Canvas, "Canvas")
