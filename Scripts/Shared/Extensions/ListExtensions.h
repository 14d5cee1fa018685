// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/Core/Random.h"

#include <utility>
#include <vector>

// Fisher-Yates from the back, in place: n - 1 draws for n elements, with
// exclusive upper bounds n, n - 1, ..., 2.
class ListExtensions {
public:
    ListExtensions() = delete;

    template <class List>
    static void Shuffle(List& list)
    {
        int index = static_cast<int>(list.size()) - 1;
        while (index > 0) {
            int j = Platform::Random::Range(0, index + 1);
            auto kept = std::move(list[static_cast<std::size_t>(j)]);
            list[static_cast<std::size_t>(j)] = std::move(list[static_cast<std::size_t>(index)]);
            list[static_cast<std::size_t>(index)] = std::move(kept);
            index -= 1;
        }
    }
};
