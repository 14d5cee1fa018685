// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace Platform {

class SceneObject;

// A scene or template file that cannot be read: the message names the file
// and the place inside it.
class LoadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Where a value is being read from while a tree is built from its
// description: the file, the JSON path inside it, the root of the tree
// (references are paths from it) and the references still to resolve.
class LoadContext {
public:
    explicit LoadContext(std::string source);

    const std::string& Source() const { return source; }
    const std::string& Path() const { return path; }
    // The root of the whole tree being built, set once it is complete.
    SceneObject* Root() const { return root; }
    void SetRoot(SceneObject* value) { root = value; }
    // The root of the file being read: a tree can include other templates'
    // trees, and their references are relative to their own root.
    SceneObject* FileRoot() const { return fileRoot; }
    // While a template is checked on its own, references to the whole tree
    // ("/...") cannot be resolved yet and are left empty.
    bool CheckingAlone() const { return checkingAlone; }
    void SetCheckingAlone(bool value) { checkingAlone = value; }
    // Whether the field being read may hold a null reference: only one
    // registered as optional may.
    bool NullReferenceAllowed() const { return nullReferenceAllowed; }
    void SetNullReferenceAllowed(bool value) { nullReferenceAllowed = value; }

    // Reads an included template's description in its own file's terms.
    class IncludeScope {
    public:
        IncludeScope(LoadContext& context, std::string includedSource);
        ~IncludeScope();
        IncludeScope(const IncludeScope&) = delete;
        IncludeScope& operator=(const IncludeScope&) = delete;

    private:
        LoadContext& context;
        std::string source;
        std::string path;
        SceneObject* fileRoot;
    };
    // Called with each object made; the first of a file becomes its root.
    void NoteObject(SceneObject* object);

    // References to the whole tree ("/..."), and those left empty while checking alone.
    void NoteWholeTreeReference(bool resolved);
    bool HasWholeTreeReferences() const { return wholeTreeReferences; }
    bool HasUnresolvedReferences() const { return unresolvedReferences; }
    // Objects made so far for the whole tree, included templates' too.
    std::size_t CountObjects(std::size_t made) { return objectCount += made; }

    [[noreturn]] void Fail(const std::string& message) const;
    [[noreturn]] static void FailAt(const std::string& source, const std::string& path, const std::string& message);

    // Runs `resolve` once the whole tree exists.
    void Defer(std::function<void()> resolve);
    void RunDeferred();

    // Appends one step to the JSON path while it lives.
    class Scope {
    public:
        Scope(LoadContext& context, const std::string& step);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        LoadContext& context;
        std::size_t previous;
    };

private:
    std::string source;
    std::string path;
    SceneObject* root = nullptr;
    SceneObject* fileRoot = nullptr;
    bool checkingAlone = false;
    bool nullReferenceAllowed = true;
    bool wholeTreeReferences = false;
    bool unresolvedReferences = false;
    std::size_t objectCount = 0;
    std::vector<std::function<void()>> deferred;
};

}  // namespace Platform
