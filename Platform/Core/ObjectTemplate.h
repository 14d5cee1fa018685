// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/Core/SceneObject.h"
#include "Platform/Json/JsonFwd.h"

#include <functional>
#include <memory>
#include <string>

namespace Platform {

class LoadContext;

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
// "name": ..., "active": ..., "position": ..., "children": [ extra ],
// "overrides": [ { "object": "Face", "type": "ImageWidget", "color": ... } ] }.
// Each override sets the fields it names on the one component of that type
// on the object at "object" (a path inside the included tree; none: its
// root) and leaves the rest as the template has them, so that copies which
// differ in a colour or a size are written once.
class ObjectTemplate {
public:
    // No tree is larger: templates that include one another twice over would
    // otherwise grow without bound.
    static constexpr std::size_t kMaxObjects = 100000;

    // Checks the description by building it once; throws LoadError naming
    // `source` and the JSON path on an unknown type, field or reference, or
    // when the tree, with the templates it includes, passes kMaxObjects. The
    // tree built to check it is the first one Build hands out (or that an
    // including template takes), so that loading and the first copy build once.
    static std::shared_ptr<const ObjectTemplate> FromJson(Json description, std::string source);
    static std::shared_ptr<const ObjectTemplate> FromText(const std::string& text, std::string source);

    ~ObjectTemplate();
    std::unique_ptr<SceneObject> Build() const { return Build(false); }
    const std::string& Source() const { return source; }
    const Json& Description() const { return *description; }
    bool Active() const;

    // How a template id written in a description is found (the resources
    // install this); an id it cannot find is a load error.
    using Resolver = std::function<std::shared_ptr<const ObjectTemplate>(const std::string& id)>;
    static Resolver SetResolver(Resolver resolver);
    static std::shared_ptr<const ObjectTemplate> Resolve(const std::string& id);
    // Resolve for a file being read: an id that cannot be found or read
    // fails that file's load, naming the id.
    static std::shared_ptr<const ObjectTemplate> Resolve(const std::string& id, LoadContext& context);

private:
    ObjectTemplate(Json description, std::string source);
    std::unique_ptr<SceneObject> Build(bool checkingAlone) const;
    friend std::unique_ptr<SceneObject> TakeCheckedForInclusion(const ObjectTemplate& included);

    // Held apart so that this header needs only the document's declaration.
    std::unique_ptr<const Json> description;
    std::string source;
    // The tree built to check the description, until it is handed out. It
    // stands for a build on its own unless it left references to the whole
    // tree empty, and for an inclusion unless it has any.
    mutable std::unique_ptr<SceneObject> checked;
    mutable bool checkedComplete = false;
    mutable bool checkedSelfContained = false;
};

// A copy of `objectTemplate` in the running scene under `parent` (null: a
// root). With keepWorldPlacement the template's placement becomes the
// copy's world placement, otherwise its local one.
SceneObject* Instantiate(const ObjectTemplate& objectTemplate, SceneObject* parent, bool keepWorldPlacement = true);

}  // namespace Platform
