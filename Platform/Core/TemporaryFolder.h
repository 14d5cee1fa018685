// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <string>

namespace Platform {

// A fresh folder of its own under the system's temporary folder (made with
// a unique name that no one else can have taken), removed with everything
// in it when this goes. Throws std::system_error when none can be made.
class TemporaryFolder {
public:
    explicit TemporaryFolder(const std::string& prefix = "story-stars");
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::filesystem::path& Path() const { return path; }

private:
    std::filesystem::path path;
};

}  // namespace Platform
