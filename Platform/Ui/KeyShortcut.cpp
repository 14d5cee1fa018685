#include "Platform/Ui/KeyShortcut.h"

STORY_COMPONENT(Platform::KeyShortcut, "KeyShortcut")
