// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/Core/ObjectTemplate.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Platform {

// A shipped text file.
struct TextResource {
    std::string text;
};

// A shipped picture: its resource path and the file that holds it (SVG is
// rasterised at the size it is drawn, PNG as it is).
struct PictureResource {
    std::string path;
    std::filesystem::path file;
    friend bool operator==(const PictureResource&, const PictureResource&) = default;
};

// What the app ships, found by a path without extension under the resource
// roots ("Bible/Chapters/English", "Avatars/3", "UserCard1Component").
// Paths are relative, "/"-separated and case-sensitive; one that tries to
// leave the roots ("..", an absolute path) finds nothing.
class Resources {
public:
    // STORY_STARS_RESOURCES (roots separated by ':') when set, else
    // RootsForProgram() for the running program.
    static const std::vector<std::filesystem::path>& Roots();
    static void SetRoots(std::vector<std::filesystem::path> roots);
    // Back to the roots a fresh process finds, with no template cached (ProcessState::Reset).
    static void Reset();

    // Where a program finds what the app ships without being told: an
    // installed or unpacked game reads `installed`, a folder relative to the
    // program's own folder ("../share/story-stars"), wherever the prefix
    // lies; a program that sits inside its build tree reads `buildRoots` (the
    // source Resources and the generated catalogs, separated by ':').
    // Anything else finds nothing, so an installed copy never reads the
    // build machine's sources.
    static std::vector<std::filesystem::path> RootsForProgram(const std::filesystem::path& program,
                                                              const std::filesystem::path& installed,
                                                              const std::filesystem::path& buildTree,
                                                              const std::string& buildRoots);

    // A text file: "<path>.json", then "<path>.txt".
    static std::optional<std::string> LoadText(const std::string& path);
    // A picture: "<path>.svg", then "<path>.png".
    static std::optional<std::filesystem::path> FindPicture(const std::string& path);
    // A file by its full relative name, extension included.
    static std::optional<std::filesystem::path> FindFile(const std::string& relativeName);

    // An object template or scene, "<id>.json"; read and checked once, then
    // shared (templates are immutable). Null when there is no such file;
    // LoadError when the file is there but wrong.
    static std::shared_ptr<const ObjectTemplate> LoadTemplate(const std::string& id);
    // Makes template ids inside descriptions resolve through LoadTemplate.
    static void InstallTemplateResolver();
    static void ClearTemplateCache();
};

}  // namespace Platform
