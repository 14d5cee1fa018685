// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/Json/JsonFwd.h"
#include "Scripts/Model/GameMode.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// A map that keeps its entries in the order they were first added, as the
// saved profiles do.
template <class K, class V>
class InsertionOrderedMap {
public:
    V* Find(const K& key)
    {
        for (auto& entry : entries) {
            if (entry.first == key) {
                return &entry.second;
            }
        }
        return nullptr;
    }
    const V* Find(const K& key) const { return const_cast<InsertionOrderedMap*>(this)->Find(key); }
    // The entry for `key`, added with V's default when absent.
    V& operator[](const K& key)
    {
        if (V* found = Find(key)) {
            return *found;
        }
        entries.emplace_back(key, V{});
        return entries.back().second;
    }
    std::size_t size() const { return entries.size(); }
    bool empty() const { return entries.empty(); }
    auto begin() const { return entries.begin(); }
    auto end() const { return entries.end(); }
    friend bool operator==(const InsertionOrderedMap&, const InsertionOrderedMap&) = default;

private:
    std::vector<std::pair<K, V>> entries;
};

using LevelStars = InsertionOrderedMap<int, int>;
using ModeProgress = InsertionOrderedMap<int, LevelStars>;
using UserProgress = InsertionOrderedMap<GameMode, ModeProgress>;

// A reader profile: a name, a picture and the best stars on every level.
class User {
public:
    std::int32_t Id = 0;
    std::string Name;
    std::string ImagePath;  // the profile's own photo; empty when it has none
    std::int32_t AvatarIndex = 0;  // negative: the profile uses its own photo
    // The photo chosen during this run; never saved.
    std::optional<std::string> Picture;
    UserProgress Progress;
    // Who the child is, on this device and every other: 128 random bits as
    // 32 lower-case hexadecimal digits, made once with the profile and never
    // changed. The number above is only what the card shows.
    std::string Identity;

    // Whether `text` has the form of an identity.
    static bool IsIdentity(std::string_view text);

    // The saved object: "Id", "Name", "ImagePath", "AvatarIndex", "Progress",
    // then "Identity" when the profile has one, in this order.
    Platform::Json ToJson() const;
    // Reads a saved profile in any member order; absent members keep their
    // defaults. Members or entries of the wrong kind are skipped and noted
    // in `faults`.
    static User FromJson(const Platform::Json& json, std::vector<std::string>& faults);

    friend bool operator==(const User& a, const User& b)
    {
        return a.Id == b.Id && a.Name == b.Name && a.ImagePath == b.ImagePath && a.AvatarIndex == b.AvatarIndex &&
               a.Progress == b.Progress && a.Identity == b.Identity;
    }
};
