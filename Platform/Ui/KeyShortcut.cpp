/*
 * Registers the component with the type registry under the name "KeyShortcut".
 */
#include "Platform/Ui/KeyShortcut.h"
#include "Platform/Core/TypeRegistry.h"

STORY_COMPONENT(Platform::KeyShortcut, "KeyShortcut")
