// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/Core/TemporaryFolder.h"

#include <cerrno>
#include <cstdlib>
#include <system_error>

namespace Platform {

// Makes a uniquely named directory and deletes its whole tree on destruction.
TemporaryFolder::TemporaryFolder(const std::string& prefix)
{
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    if (!mkdtemp(pattern.data())) {
        throw std::system_error(errno, std::generic_category(), "cannot make a temporary folder " + pattern);
    }
    // mkdtemp has by now overwritten the X's in place, so pattern holds the real name.
    path = pattern;
}

TemporaryFolder::~TemporaryFolder()
{
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
}

}  // namespace Platform
