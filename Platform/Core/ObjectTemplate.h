#pragma once

#include "Platform/Core/SceneObject.h"
#include "Platform/Json/Json.h"

#include <functional>
#include <memory>
#include <string>

namespace Platform {

// An immutable description of a tree of objects: names, active flags,
// placement, components with their field values, children. Every Build makes
// a fresh detached tree whose references point into that tree.
//
// Description format (JSON object):
//   { "name": "Card", "active": true, "position": [x, y, z], "scale": [x, y, z],
//     "rotation": degrees, "components": [ { "type": "Button", "enabled": true,
//     <field>: <value>, ... } ], "children": [ <description>, ... ] }
// Every member is optional except that components need "type". An object
// may instead include another template's tree: { "template": "Screens/Menu",
// "name": ..., "active": ..., "position": ..., "children": [ extra ] }.
class ObjectTemplate {
public:
    // Checks the description by building it once; throws LoadError naming
    // `source` and the JSON path on an unknown type, field or reference.
    static std::shared_ptr<const ObjectTemplate> FromJson(Json description, std::string source);
    static std::shared_ptr<const ObjectTemplate> FromText(const std::string& text, std::string source);

    std::unique_ptr<SceneObject> Build() const { return Build(false); }
    const std::string& Source() const { return source; }
    const Json& Description() const { return description; }
    bool Active() const;

    // How a template id written in a description is found (the resources
    // install this); an id it cannot find is a load error.
    using Resolver = std::function<std::shared_ptr<const ObjectTemplate>(const std::string& id)>;
    static Resolver SetResolver(Resolver resolver);
    static std::shared_ptr<const ObjectTemplate> Resolve(const std::string& id);

private:
    ObjectTemplate(Json description, std::string source) : description(std::move(description)), source(std::move(source)) {}
    std::unique_ptr<SceneObject> Build(bool checkingAlone) const;

    Json description;
    std::string source;
};

// A copy of `objectTemplate` in the running scene under `parent` (null: a
// root). With keepWorldPlacement the template's placement becomes the
// copy's world placement, otherwise its local one.
SceneObject* Instantiate(const ObjectTemplate& objectTemplate, SceneObject* parent, bool keepWorldPlacement = true);

}  // namespace Platform
