// SPDX-License-Identifier: GPL-3.0-or-later
#include "Scripts/Shared/Pooling/SceneObjectHelpers.h"

#include "Platform/Resources/Resources.h"
#include "Scripts/Shared/DependencyInjection/InstanceLocator.h"
#include "Scripts/Shared/Pooling/PoolFactory.h"

namespace Shared::Pooling {

using Platform::SceneObject;

namespace {
// Makes copies of templates, by id or from a template in hand, and resets each copy's local
// position and scale before handing it out. The id path asks the pool factory first and loads the
// resource of that name only if that gives nothing.
SceneObject* Settle(SceneObject* copy)
{
    copy->SetLocalPosition({0.0f, 0.0f, 0.0f});
    copy->SetLocalScale({1.0f, 1.0f, 1.0f});
    return copy;
}
}  // namespace

SceneObject* SceneObjectHelpers::Instantiate(const std::string& templateId, SceneObject* parent)
{
    SceneObject* copy = nullptr;
    if (auto factory = Shared::DependencyInjection::InstanceLocator::Get<PoolFactory>()) {
        copy = factory->GetPooled(templateId, true, parent);
    }
    // Reached with null both when no factory is bound and when the factory had no copy to give.
    if (!copy) {
        auto loaded = Platform::Resources::LoadTemplate(templateId);
        if (!loaded) {
            throw NullReferenceError("Can't instantiate object with prefab id: " + templateId);
        }
        copy = Platform::Instantiate(*loaded, parent, true);
    }
    return Settle(copy);
}

SceneObject* SceneObjectHelpers::Instantiate(const Platform::ObjectTemplate& objectTemplate, SceneObject* parent)
{
    return Settle(Platform::Instantiate(objectTemplate, parent, true));
}

}  // namespace Shared::Pooling
