// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Scripts/Shared/Pooling/PoolObjectConfig.h"

#include <memory>
#include <string>
#include <vector>

namespace Shared::Pooling {

// The authored list of pool records (each may be a derived record such as
// an audio record, chosen by "$type").
class PoolFactoryConfig {
public:
    // The template of the first record with this id, or null.
    std::shared_ptr<const Platform::ObjectTemplate> GetPoolObjectTemplate(const std::string& id) const;
    // The first record with this id, or null.
    std::shared_ptr<PoolObjectConfig> GetPoolObjectConfig(const std::string& id) const;
    // The records with prePool set and an amount above zero, in list order.
    std::vector<std::shared_ptr<PoolObjectConfig>> GetPoolObjectsConfigsToPrePool() const;

    const std::vector<std::shared_ptr<PoolObjectConfig>>& PoolObjectsConfigs() const { return poolObjectsConfigs; }
    void SetPoolObjectsConfigs(std::vector<std::shared_ptr<PoolObjectConfig>> configs) { poolObjectsConfigs = std::move(configs); }

    static void Describe(Platform::FieldList<PoolFactoryConfig>& fields);

private:
    std::vector<std::shared_ptr<PoolObjectConfig>> poolObjectsConfigs;
};

}  // namespace Shared::Pooling
