// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/Ui/KeyShortcut.h"
#include "Platform/Core/TypeRegistry.h"

// Registers KeyShortcut with the type registry under the name "KeyShortcut".
STORY_COMPONENT(Platform::KeyShortcut, "KeyShortcut")
