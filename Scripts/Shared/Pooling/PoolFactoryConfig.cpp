// SPDX-License-Identifier: GPL-3.0-or-later
#include "Scripts/Shared/Pooling/PoolFactoryConfig.h"

#include "Platform/Core/TypeRegistry.h"

namespace Shared::Pooling {

// Answers questions about one list of pool records by walking it from the front, with no index
// beside it. The template lookup goes through the record lookup, so both settle on the same record
// when an id occurs twice: the first. Empty entries in the list are passed over.
std::shared_ptr<const Platform::ObjectTemplate> PoolFactoryConfig::GetPoolObjectTemplate(const std::string& id) const
{
    auto config = GetPoolObjectConfig(id);
    return config ? config->GetTemplate() : nullptr;
}

std::shared_ptr<PoolObjectConfig> PoolFactoryConfig::GetPoolObjectConfig(const std::string& id) const
{
    for (auto& config : poolObjectsConfigs) {
        if (config && config->GetId() == id) {
            return config;
        }
    }
    return nullptr;
}

std::vector<std::shared_ptr<PoolObjectConfig>> PoolFactoryConfig::GetPoolObjectsConfigsToPrePool() const
{
    std::vector<std::shared_ptr<PoolObjectConfig>> result;
    for (auto& config : poolObjectsConfigs) {
        // A record with prePool set and an amount of 0 is left out.
        if (config && config->ShouldPrePool() && config->GetPrePoolAmount() > 0) {
            result.push_back(config);
        }
    }
    return result;
}

void PoolFactoryConfig::Describe(Platform::FieldList<PoolFactoryConfig>& fields)
{
    fields.Field("poolObjectsConfigs", &PoolFactoryConfig::poolObjectsConfigs);
}

}  // namespace Shared::Pooling
