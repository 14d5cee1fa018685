// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/Core/FrameTask.h"

#include <stdexcept>

namespace Platform {

// Makes resetting opt-in: a task that does not override this throws.
void FrameTask::Reset() { throw std::logic_error("This frame task cannot be reset"); }

}  // namespace Platform
