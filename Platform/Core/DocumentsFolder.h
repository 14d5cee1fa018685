// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace Platform {

// The user's documents folder, by the XDG user-dirs rules: the value of
// XDG_DOCUMENTS_DIR in $XDG_CONFIG_HOME/user-dirs.dirs (~/.config when
// XDG_CONFIG_HOME is unset or not absolute), which is "$HOME/..." or an
// absolute path; else $HOME/Documents. Empty when there is no HOME.
class DocumentsFolder {
public:
    DocumentsFolder() = delete;

    using Lookup = std::function<std::optional<std::string>(const std::string&)>;
    // From the given environment.
    static std::filesystem::path Find(const Lookup& variable);
    // From the process's environment.
    static std::filesystem::path Find();
};

}  // namespace Platform
