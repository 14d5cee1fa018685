#include "Platform/Ui/ClipRect.h"

STORY_COMPONENT(Platform::ClipRect, "ClipRect")
