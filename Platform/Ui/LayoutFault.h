// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace Platform {

// Something a layout check found wrong with one object on the screen.
struct LayoutFault {
    std::string path;  // the object's path from the root of its scene
    std::string what;  // what is wrong, with the sizes measured
};

}  // namespace Platform
