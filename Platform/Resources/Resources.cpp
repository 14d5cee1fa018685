// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/Resources/Resources.h"

#include "Platform/Core/TypeRegistry.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <unordered_map>

namespace Platform {

namespace {
// Finds shipped files by relative name under an ordered list of roots and builds templates from
// them. LoadText and FindPicture add extensions and go through FindFile, which checks the name and
// asks the roots in turn; LoadTemplate parses what LoadText gives and shares the result. They work
// on one State, whose roots are worked out at the first call of Roots unless SetRoots came before.
// With InstallTemplateResolver in place, parsing a template can call LoadTemplate again for the
// ids inside it, so the ids being loaded are kept too.
struct State {
    std::vector<std::filesystem::path> roots;
    // Tells an empty list that was worked out or set from one not looked for yet, so that finding
    // no roots is remembered too.
    bool rootsSet = false;
    std::map<std::string, std::shared_ptr<const ObjectTemplate>> templates;
    // Ids whose text is being parsed now, the outermost and those nested in it.
    std::set<std::string> loading;
    // Files found already: shipped resources stay where they are while the
    // game runs, so a card shown again asks the file system nothing.
    std::unordered_map<std::string, std::filesystem::path> found;
};
State& TheState()
{
    static State state;
    return state;
}

std::vector<std::filesystem::path> Split(const std::string& text)
{
    std::vector<std::filesystem::path> result;
    std::stringstream stream(text);
    std::string part;
    // Empty parts are dropped, so a stray colon adds no empty root: "/a::/b:" gives /a and /b.
    while (std::getline(stream, part, ':')) {
        if (!part.empty()) {
            result.emplace_back(part);
        }
    }
    return result;
}

// The running program's own file; empty where the system cannot tell.
std::filesystem::path ProgramFile()
{
    std::error_code error;
    auto file = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : file;
}

// Whether `path` is `folder` or lies below it, compared by whole names
// (".../build/release2" is not inside ".../build/release").
bool IsInside(const std::filesystem::path& path, const std::filesystem::path& folder)
{
    // mismatch stops at the first name of the folder that the path does not share. The folder is
    // matched when that is its end, or when only the empty last name left by a trailing slash
    // remains: "/build/" is "/", "build" and "", and "/build/app" matches it up to the "".
    auto folderEnd = std::mismatch(folder.begin(), folder.end(), path.begin(), path.end()).first;
    return folderEnd == folder.end() || (std::next(folderEnd) == folder.end() && folderEnd->empty());
}

bool IsSafeRelative(const std::string& path)
{
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string::npos || path.find('\0') != std::string::npos) {
        return false;
    }
    std::stringstream stream(path);
    std::string part;
    while (std::getline(stream, part, '/')) {
        // Whole parts are compared, so "a..b/c" passes while "a/../b" does not.
        if (part == ".." || part == ".") {
            return false;
        }
    }
    return true;
}
}  // namespace

const std::vector<std::filesystem::path>& Resources::Roots()
{
    auto& state = TheState();
    if (!state.rootsSet) {
        state.rootsSet = true;
        if (const char* set = std::getenv("STORY_STARS_RESOURCES"); set && *set) {
            state.roots = Split(set);
        } else {
            state.roots = RootsForProgram(ProgramFile(), STORY_STARS_INSTALLED_RESOURCES, STORY_STARS_BUILD_TREE,
                                          STORY_STARS_DEFAULT_RESOURCES);
        }
    }
    return state.roots;
}

std::vector<std::filesystem::path> Resources::RootsForProgram(const std::filesystem::path& program,
                                                              const std::filesystem::path& installed,
                                                              const std::filesystem::path& buildTree,
                                                              const std::string& buildRoots)
{
    // The empty path ProgramFile gives when the system cannot tell is not absolute and ends here,
    // with no roots.
    if (!program.is_absolute()) {
        return {};
    }
    std::error_code error;
    // For a program at /opt/game/bin/game and "../share/story-stars" this is
    // /opt/game/share/story-stars. It is tried before the build tree, so a program that has both
    // reads the installed folder.
    auto nextToProgram = (program.parent_path() / installed).lexically_normal();
    if (!installed.empty() && std::filesystem::is_directory(nextToProgram, error)) {
        return {nextToProgram};
    }
    if (buildTree.empty()) {
        return {};
    }
    // The build tree as the system names it, so that a path through a
    // symbolic link still counts.
    auto tree = std::filesystem::weakly_canonical(buildTree, error);
    if (error) {
        tree = buildTree.lexically_normal();
    }
    return IsInside(program.lexically_normal(), tree) ? Split(buildRoots) : std::vector<std::filesystem::path>{};
}

void Resources::SetRoots(std::vector<std::filesystem::path> roots)
{
    auto& state = TheState();
    state.roots = std::move(roots);
    state.rootsSet = true;
    // Both caches hold what the old roots gave and would hide the files of the new ones.
    state.templates.clear();
    state.found.clear();
}

void Resources::Reset()
{
    auto& state = TheState();
    state.roots.clear();
    state.rootsSet = false;
    state.templates.clear();
}

std::optional<std::filesystem::path> Resources::FindFile(const std::string& relativeName)
{
    if (!IsSafeRelative(relativeName)) {
        return std::nullopt;
    }
    auto& state = TheState();
    if (auto known = state.found.find(relativeName); known != state.found.end()) {
        return known->second;
    }
    // The first root that has the file wins. Only hits are remembered, so a name not found is
    // looked for again at the next call.
    for (auto& root : Roots()) {
        std::filesystem::path candidate = root / std::filesystem::u8path(relativeName);
        std::error_code error;
        if (std::filesystem::is_regular_file(candidate, error)) {
            state.found.emplace(relativeName, candidate);
            return candidate;
        }
    }
    return std::nullopt;
}

std::optional<std::string> Resources::LoadText(const std::string& path)
{
    for (const char* extension : {".json", ".txt"}) {
        if (auto file = FindFile(path + extension)) {
            std::ifstream in(*file, std::ios::binary);
            std::ostringstream text;
            text << in.rdbuf();
            if (in.bad()) {
                return std::nullopt;
            }
            return text.str();
        }
    }
    return std::nullopt;
}

std::optional<std::filesystem::path> Resources::FindPicture(const std::string& path)
{
    for (const char* extension : {".svg", ".png"}) {
        if (auto file = FindFile(path + extension)) {
            return file;
        }
    }
    return std::nullopt;
}

std::shared_ptr<const ObjectTemplate> Resources::LoadTemplate(const std::string& id)
{
    auto& state = TheState();
    if (auto found = state.templates.find(id); found != state.templates.end()) {
        return found->second;
    }
    auto text = LoadText(id);
    if (!text) {
        return nullptr;
    }
    // A template enters the cache only once it is parsed, so a cycle gets this far: when A names B
    // and B names A, the second request for A finds A still in loading.
    if (state.loading.count(id)) {
        LoadContext::FailAt(id, "", "the template contains itself");
    }
    state.loading.insert(id);
    std::shared_ptr<const ObjectTemplate> made;
    try {
        made = ObjectTemplate::FromText(*text, id);
    } catch (...) {
        // The id leaves loading on a failure too, or the next request for it would be taken for a
        // template that contains itself.
        state.loading.erase(id);
        throw;
    }
    state.loading.erase(id);
    state.templates[id] = made;
    return made;
}

void Resources::InstallTemplateResolver()
{
    ObjectTemplate::SetResolver([](const std::string& id) { return LoadTemplate(id); });
}

// Templates already handed out live on through their shared pointers; the next LoadTemplate of an
// id reads and parses its file again.
void Resources::ClearTemplateCache() { TheState().templates.clear(); }

}  // namespace Platform
