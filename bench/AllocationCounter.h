// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Every operator new of the benchmark program is counted here.
namespace Bench {
long long Allocations();
}  // namespace Bench
