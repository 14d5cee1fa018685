// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/Core/Random.h"

#include <algorithm>
#include <vector>

namespace Shared::Helpers {

class RandomHelpers {
public:
    RandomHelpers() = delete;

    // `amount` random picks from `elements`; with `uniques` no two equal ones.
    // Drawing from an empty pool (no elements, or more unique picks than
    // distinct elements) is a caller error and throws std::out_of_range.
    template <class T>
    static std::vector<T> GetRandomFromList(const std::vector<T>& elements, int amount, bool uniques)
    {
        std::vector<T> result;
        if (amount < 1) {
            return result;
        }
        for (int i = 0; i < amount; ++i) {
            std::vector<T> pool;
            if (uniques) {
                for (const T& element : elements) {
                    if (std::find(result.begin(), result.end(), element) == result.end()) {
                        pool.push_back(element);
                    }
                }
            } else {
                pool = elements;
            }
            int j = Platform::Random::Range(0, static_cast<int>(pool.size()));
            result.push_back(pool.at(static_cast<std::size_t>(j)));
        }
        return result;
    }
};

}  // namespace Shared::Helpers
