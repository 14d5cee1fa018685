// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/Core/ObjectTemplate.h"
#include "Platform/Core/SceneObject.h"

#include <stdexcept>
#include <string>

namespace Shared::Pooling {

// Raised when a template id has neither a pool record nor a resource.
class NullReferenceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The one way screens make repeated widgets.
class SceneObjectHelpers {
public:
    SceneObjectHelpers() = delete;

    // A pooled copy of the template with this id, else an unpooled copy of the
    // resource of that name; at local position zero and scale one.
    static Platform::SceneObject* Instantiate(const std::string& templateId, Platform::SceneObject* parent);
    // A fresh, unpooled copy of a template the caller holds.
    static Platform::SceneObject* Instantiate(const Platform::ObjectTemplate& objectTemplate, Platform::SceneObject* parent);
};

}  // namespace Shared::Pooling
