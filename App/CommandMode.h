// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/Core/AppMode.h"

#include <functional>
#include <utility>

// A mode that runs to its end in one go and says how it went: the help,
// the tour, the export and the import of readers files.
class CommandMode : public Platform::AppMode {
public:
    explicit CommandMode(std::function<int()> command) : command(std::move(command)) {}
    std::optional<int> Init() override { return command(); }
    Turn Iterate() override { return {0}; }

private:
    std::function<int()> command;
};
