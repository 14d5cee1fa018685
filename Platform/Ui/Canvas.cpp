#include "Platform/Ui/Canvas.h"

#include "Platform/Core/TypeRegistry.h"
#include "Platform/Ui/LayoutRect.h"

namespace Platform {

void Canvas::Describe(FieldList<Canvas>& fields) { fields.Field("sortOrder", &Canvas::sortOrder); }

void Canvas::SetSortOrder(int value)
{
    sortOrder = value;
    LayoutRect::NoteChange(this);
}

}  // namespace Platform

STORY_COMPONENT(Platform::Canvas, "Canvas")
