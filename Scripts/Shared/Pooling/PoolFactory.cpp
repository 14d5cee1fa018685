#include "Scripts/Shared/Pooling/PoolFactory.h"

#include "Platform/Core/ObjectTemplate.h"
#include "Platform/Core/TypeRegistry.h"
#include "Scripts/Shared/DependencyInjection/InstanceLocator.h"

namespace Shared::Pooling {

using Platform::SceneObject;

void PoolFactory::Describe(Platform::FieldList<PoolFactory>& fields)
{
    fields.Field("poolFactoryConfig", &PoolFactory::poolFactoryConfig);
}

void PoolFactory::OnCreated()
{
    Shared::DependencyInjection::InstanceLocator::Bind<PoolFactory>(this);
    pooledObjects.clear();
    PrePoolPoolObjects();
}

void PoolFactory::PrePoolPoolObjects()
{
    for (auto& config : poolFactoryConfig.GetPoolObjectsConfigsToPrePool()) {
        for (int i = 0; i < config->GetPrePoolAmount(); ++i) {
            if (SceneObject* copy = CreatePooled(config->GetId(), config->GetTemplate(), nullptr)) {
                copy->SetActive(false);
            }
        }
    }
}

SceneObject* PoolFactory::GetPooled(const std::string& id, bool pooled, SceneObject* parent)
{
    if (pooled) {
        auto entry = pooledObjects.find(id);
        if (entry != pooledObjects.end()) {
            auto& copies = entry->second;
            std::erase_if(copies, [](const Platform::Ref<SceneObject>& copy) {
                return copy.IsNull() || copy->IsDestroyRequested();
            });
            for (auto& copy : copies) {
                if (!copy->ActiveInHierarchy()) {
                    copy->SetParent(parent ? parent : &Owner(), true);
                    copy->SetActive(true);
                    return copy.Get();
                }
            }
        }
    }
    return CreatePooled(id, nullptr, parent);
}

SceneObject* PoolFactory::CreatePooled(const std::string& id, std::shared_ptr<const Platform::ObjectTemplate> objectTemplate,
                                       SceneObject* parent)
{
    if (!objectTemplate) {
        objectTemplate = poolFactoryConfig.GetPoolObjectTemplate(id);
    }
    if (!objectTemplate) {
        return nullptr;
    }
    SceneObject* copy = Platform::Instantiate(*objectTemplate, parent ? parent : &Owner(), true);
    copy->SetName(id);
    pooledObjects[id].emplace_back(copy);
    return copy;
}

std::shared_ptr<PoolObjectConfig> PoolFactory::GetPoolObjectConfig(const std::string& id) const
{
    return poolFactoryConfig.GetPoolObjectConfig(id);
}

std::vector<SceneObject*> PoolFactory::CopiesOf(const std::string& id) const
{
    std::vector<SceneObject*> result;
    auto entry = pooledObjects.find(id);
    if (entry != pooledObjects.end()) {
        for (auto& copy : entry->second) {
            if (SceneObject* object = copy.Get()) {
                result.push_back(object);
            }
        }
    }
    return result;
}

}  // namespace Shared::Pooling

STORY_COMPONENT(Shared::Pooling::PoolFactory, "PoolFactory")
