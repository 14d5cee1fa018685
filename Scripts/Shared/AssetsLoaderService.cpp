// SPDX-License-Identifier: GPL-3.0-or-later
#include "Scripts/Shared/AssetsLoaderService.h"

#include "Platform/Core/Engine.h"
#include "Platform/Core/TypeRegistry.h"
#include "Scripts/Shared/DependencyInjection/InstanceLocator.h"

Platform::Ref<AssetsLoaderService> AssetsLoaderService::Instance;

void AssetsLoaderService::OnCreated()
{
    if (Instance && Instance.Get() != this) {
        // One loader serves the whole run; a second one removes itself quietly.
        GetEngine().Destroy(&Owner());
        return;
    }
    Instance = this;
    // The engine has a single scene for the whole run, so nothing would
    // destroy the loader on a scene change: it lives as long as the scene.
    Shared::DependencyInjection::InstanceLocator::Bind<AssetsLoaderService>(this, true);
}

STORY_COMPONENT(AssetsLoaderService, "AssetsLoaderService")
