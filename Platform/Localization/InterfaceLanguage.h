#pragma once

#include <string>

namespace Platform {

// One language of the interface: the name the game knows it by and the code
// of its catalog ("Localization/<code>.mo"; two letters, as in a locale name).
struct InterfaceLanguage {
    std::string name;
    std::string code;
};

}  // namespace Platform
