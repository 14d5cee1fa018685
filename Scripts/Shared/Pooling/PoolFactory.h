// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/Core/Behaviour.h"
#include "Platform/Core/SceneObject.h"
#include "Scripts/Shared/Pooling/PoolFactoryConfig.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace Shared::Pooling {

// Makes copies of object templates by template id and hands out free ones
// again. A copy is free exactly when it is not active in the hierarchy;
// there is no release call: its user gives it back by setting it inactive.
class PoolFactory : public Platform::Behaviour {
public:
    // A free copy made active under `parent` (the factory's own object when
    // null), or a new copy; null only when the id has no template.
    Platform::SceneObject* GetPooled(const std::string& id, bool pooled, Platform::SceneObject* parent);
    std::shared_ptr<PoolObjectConfig> GetPoolObjectConfig(const std::string& id) const;

    // Every copy made for `id` that still exists, in the order made.
    std::vector<Platform::SceneObject*> CopiesOf(const std::string& id) const;

    PoolFactoryConfig& Config() { return poolFactoryConfig; }
    static void Describe(Platform::FieldList<PoolFactory>& fields);

protected:
    void OnCreated() override;

private:
    Platform::SceneObject* CreatePooled(const std::string& id, std::shared_ptr<const Platform::ObjectTemplate> objectTemplate,
                                        Platform::SceneObject* parent);
    void PrePoolPoolObjects();

    // Every copy made for one id, in the order made, and how far the search
    // for a free one may start: copies before `inUseBefore` were in use when
    // last looked at, which holds until a copy is deactivated or destroyed.
    struct Copies {
        std::vector<Platform::Ref<Platform::SceneObject>> list;
        std::size_t inUseBefore = 0;
        unsigned long long deactivations = 0;
        unsigned long long destroys = 0;
    };

    PoolFactoryConfig poolFactoryConfig;
    std::unordered_map<std::string, Copies> pooledObjects;
};

}  // namespace Shared::Pooling
