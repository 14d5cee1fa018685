// SPDX-License-Identifier: GPL-3.0-or-later
#include "Scripts/Commons/Initialization.h"

#include "Platform/Core/Application.h"
#include "Platform/Core/Engine.h"
#include "Platform/Core/TypeRegistry.h"

void Initialization::OnCreated()
{
    GetEngine().SetTargetFrameRate(60);
    // The game collects nothing; the switches stay off (device statistics and
    // tracking limits have nothing to switch here).
    Platform::Application::SetAnalyticsEnabled(false);
    Platform::Application::SetPerformanceReportingEnabled(false);
}

STORY_COMPONENT(Initialization, "Initialization")
