// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/Core/LoadContext.h"

#include <utility>

namespace Platform {

// Tracks where loading stands, as a source, a path and a file root, and holds work put off until
// later. Scope and IncludeScope change that position and restore it on destruction, so they must
// nest. Deferred steps run in the order they were added.
LoadContext::LoadContext(std::string source) : source(std::move(source)) {}

LoadContext::IncludeScope::IncludeScope(LoadContext& context, std::string includedSource)
    : context(context), source(std::move(context.source)), path(std::move(context.path)), fileRoot(context.fileRoot)
{
    context.source = std::move(includedSource);
    context.path.clear();
    // Cleared so that the first object noted in the included file becomes its root.
    context.fileRoot = nullptr;
}

LoadContext::IncludeScope::~IncludeScope()
{
    context.source = std::move(source);
    context.path = std::move(path);
    context.fileRoot = fileRoot;
}

void LoadContext::NoteObject(SceneObject* object)
{
    if (!fileRoot) {
        fileRoot = object;
    }
}

void LoadContext::NoteWholeTreeReference(bool resolved)
{
    wholeTreeReferences = true;
    // One unresolved reference keeps this set, whatever resolves later.
    unresolvedReferences = unresolvedReferences || !resolved;
}

void LoadContext::Fail(const std::string& message) const { FailAt(source, path, message); }

void LoadContext::FailAt(const std::string& source, const std::string& path, const std::string& message)
{
    throw LoadError(source + (path.empty() ? "" : " at " + path) + ": " + message);
}

void LoadContext::Defer(std::function<void()> resolve) { deferred.push_back(std::move(resolve)); }

void LoadContext::RunDeferred()
{
    // Resolving may defer more (references inside records of references).
    for (std::size_t i = 0; i < deferred.size(); ++i) {
        // Moved out first, since a step that defers more can reallocate the list while it runs.
        auto resolve = std::move(deferred[i]);
        resolve();
    }
    deferred.clear();
}

LoadContext::Scope::Scope(LoadContext& context, const std::string& step) : context(context), previous(context.path.size())
{
    context.path += "/" + step;
}

LoadContext::Scope::~Scope() { context.path.resize(previous); }

}  // namespace Platform
