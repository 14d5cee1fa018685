#include "Platform/Ui/Canvas.h"

#include "Platform/Core/TypeRegistry.h"
#include "Platform/Ui/LayoutRect.h"

namespace Platform {

namespace {
// Balanced by the life cycle: every enabled canvas is disabled before it goes.
int liveCanvases = 0;
}  // namespace

int Canvas::LiveCount() { return liveCanvases; }

void Canvas::OnEnabled() { ++liveCanvases; }

void Canvas::OnDisabled() { --liveCanvases; }

void Canvas::Describe(FieldList<Canvas>& fields) { fields.Field("sortOrder", &Canvas::sortOrder); }

void Canvas::SetSortOrder(int value)
{
    sortOrder = value;
    LayoutRect::NoteChange(this);
}

}  // namespace Platform

STORY_COMPONENT(Platform::Canvas, "Canvas")
