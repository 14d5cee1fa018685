// SPDX-License-Identifier: GPL-3.0-or-later
#include "Scripts/Shared/Pooling/PoolObjectConfig.h"

#include "Platform/Core/TypeRegistry.h"

namespace Shared::Pooling {

// Lists the four fields of a pool record under the names they have in authored data, and registers
// the type under the name "PoolObjectConfig".
void PoolObjectConfig::Describe(Platform::FieldList<PoolObjectConfig>& fields)
{
    fields.Field("id", &PoolObjectConfig::id)
        .Field("template", &PoolObjectConfig::objectTemplate)
        .Field("prePool", &PoolObjectConfig::prePool)
        .Field("prePoolAmount", &PoolObjectConfig::prePoolAmount);
}

}  // namespace Shared::Pooling

STORY_RECORD(Shared::Pooling::PoolObjectConfig, "PoolObjectConfig")
