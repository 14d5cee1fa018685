/*
 * Registers ClipRect as a component type under its name.
 */
#include "Platform/Ui/ClipRect.h"

#include "Platform/Core/TypeRegistry.h"

STORY_COMPONENT(Platform::ClipRect, "ClipRect")
