// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <nlohmann/json_fwd.hpp>

namespace Platform {

// Saved formats keep their members in first-insertion order, so the whole
// code base reads and writes JSON through the ordered document type. A
// header that only passes documents along includes this, not Json.h.
using Json = nlohmann::ordered_json;

}  // namespace Platform
