// SPDX-License-Identifier: GPL-3.0-or-later
#include "Scripts/Shared/Pooling/PoolFactory.h"

#include "Platform/Core/Engine.h"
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
            // With a null parent the copy goes under the factory's own object; switching it off is
            // what makes it free for GetPooled.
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
            Copies& copies = entry->second;
            const Platform::Engine& engine = Owner().GetEngine();
            // Has to run before the search, which dereferences entries without a null test. Copies
            // whose destruction is only requested go too, so none is handed out just before it
            // disappears. Erasing shifts the indexes, so the search restarts at 0.
            if (copies.destroys != engine.DestroyRequests()) {
                copies.destroys = engine.DestroyRequests();
                std::erase_if(copies.list, [](const Platform::Ref<SceneObject>& copy) {
                    return copy.IsNull() || copy->IsDestroyRequested();
                });
                copies.inUseBefore = 0;
            }
            // The count belongs to the engine, not to this id, so a copy of another id switched
            // off also restarts this search; that costs a longer scan but no free copy is missed.
            if (copies.deactivations != engine.WatchedDeactivations()) {
                copies.deactivations = engine.WatchedDeactivations();
                copies.inUseBefore = 0;
            }
            // The first free copy in the order made.
            for (std::size_t i = copies.inUseBefore; i < copies.list.size(); ++i) {
                SceneObject* copy = copies.list[i].Get();
                if (!copy->ActiveInHierarchy()) {
                    copy->SetParent(parent ? parent : &Owner(), true);
                    copy->SetActive(true);
                    // Under an inactive parent it is still free, and next in line.
                    copies.inUseBefore = copy->ActiveInHierarchy() ? i + 1 : i;
                    return copy;
                }
            }
            copies.inUseBefore = copies.list.size();
        }
    }
    // With `pooled` false the free copies are passed over, yet the new one joins the same list and
    // can be reused by later calls.
    return CreatePooled(id, nullptr, parent);
}

SceneObject* PoolFactory::CreatePooled(const std::string& id, std::shared_ptr<const Platform::ObjectTemplate> objectTemplate,
                                       SceneObject* parent)
{
    if (!objectTemplate) {
        objectTemplate = poolFactoryConfig.GetPoolObjectTemplate(id);
    }
    // Leaves before the map is touched, so an id without a template gets no empty entry.
    if (!objectTemplate) {
        return nullptr;
    }
    SceneObject* copy = Platform::Instantiate(*objectTemplate, parent ? parent : &Owner(), true);
    copy->SetName(id);
    copy->SetWatchDeactivation(true);
    auto [entry, made] = pooledObjects.try_emplace(id);
    Copies& copies = entry->second;
    // Taken only with the first copy. Refreshing the counts for later ones would hide a
    // deactivation or destruction since the last search, and GetPooled could miss a free copy or
    // dereference a null one.
    if (made) {
        copies.deactivations = copy->GetEngine().WatchedDeactivations();
        copies.destroys = copy->GetEngine().DestroyRequests();
    }
    copies.list.emplace_back(copy);
    // The mark moves only when all earlier copies already count as in use: with mark 3, a fourth,
    // active copy makes it 4; with mark 1 it stays, so index 1 onwards is still searched.
    if (copies.inUseBefore + 1 == copies.list.size() && copy->ActiveInHierarchy()) {
        copies.inUseBefore = copies.list.size();
    }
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
        for (auto& copy : entry->second.list) {
            // Dead entries are removed only in GetPooled, so null references can still be met
            // here.
            if (SceneObject* object = copy.Get()) {
                result.push_back(object);
            }
        }
    }
    return result;
}

}  // namespace Shared::Pooling

STORY_COMPONENT(Shared::Pooling::PoolFactory, "PoolFactory")
