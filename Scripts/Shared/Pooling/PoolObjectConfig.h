// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/Core/FieldList.h"
#include "Platform/Core/ObjectTemplate.h"

#include <memory>
#include <string>

namespace Shared::Pooling {

// One authored pool record: which template stands behind a template id and
// how many copies are made in advance.
class PoolObjectConfig : public Platform::Record {
public:
    const std::string& GetId() const { return id; }
    const std::shared_ptr<const Platform::ObjectTemplate>& GetTemplate() const { return objectTemplate; }
    bool ShouldPrePool() const { return prePool; }
    int GetPrePoolAmount() const { return prePoolAmount; }

    static void Describe(Platform::FieldList<PoolObjectConfig>& fields);

private:
    std::string id;
    std::shared_ptr<const Platform::ObjectTemplate> objectTemplate;
    bool prePool = false;
    int prePoolAmount = 0;
};

}  // namespace Shared::Pooling
