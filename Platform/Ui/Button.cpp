#include "Platform/Ui/Button.h"

STORY_COMPONENT(Platform::Button, "Button")
