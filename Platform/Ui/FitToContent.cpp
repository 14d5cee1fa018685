#include "Platform/Ui/FitToContent.h"

STORY_COMPONENT(Platform::FitToContent, "FitToContent")
