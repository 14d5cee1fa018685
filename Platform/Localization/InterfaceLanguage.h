// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace Platform {

// One language of the interface: the name the game knows it by and the code
// of its catalog ("Localization/<code>.mo"; two letters, as in a locale name).
// Shipped files of a language (its chapters, its voice) are named in ASCII, so
// that packaging tools work without a UTF-8 locale: by `fileName` when it is
// set, else by the name. The name stays what is saved and shown.
struct InterfaceLanguage {
    std::string name;
    std::string code;
    std::string fileName = {};

    const std::string& FileName() const { return fileName.empty() ? name : fileName; }
};

}  // namespace Platform
