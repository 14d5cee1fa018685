// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

// Visits every entry of a map in its own order; an error from the action
// reaches the caller.
class DictionaryExtensions {
public:
    DictionaryExtensions() = delete;

    template <class Map>
    static void ForEach(Map& dictionary, const std::function<void(typename Map::value_type&)>& predicate)
    {
        for (auto& entry : dictionary) {
            if (predicate) {
                predicate(entry);
            }
        }
    }
    template <class Map>
    static void ForEach(const Map& dictionary, const std::function<void(const typename Map::value_type&)>& predicate)
    {
        for (const auto& entry : dictionary) {
            if (predicate) {
                predicate(entry);
            }
        }
    }
};
