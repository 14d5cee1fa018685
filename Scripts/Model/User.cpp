// SPDX-License-Identifier: GPL-3.0-or-later
#include "Scripts/Model/User.h"

#include "Platform/Json/Json.h"

#include <fmt/format.h>

#include <algorithm>

using Platform::Json;

Json User::ToJson() const
{
    Json progress = Json::object();
    for (auto& [mode, chapters] : Progress) {
        Json chaptersJson = Json::object();
        for (auto& [chapter, levels] : chapters) {
            Json levelsJson = Json::object();
            for (auto& [level, stars] : levels) {
                levelsJson[std::to_string(level)] = stars;
            }
            chaptersJson[std::to_string(chapter)] = std::move(levelsJson);
        }
        progress[GameModeName(mode)] = std::move(chaptersJson);
    }
    Json json = Json::object();
    json["Id"] = Id;
    json["Name"] = Name;
    json["ImagePath"] = ImagePath;
    json["AvatarIndex"] = AvatarIndex;
    json["Progress"] = std::move(progress);
    if (!Identity.empty()) {
        json["Identity"] = Identity;
    }
    return json;
}

bool User::IsIdentity(std::string_view text)
{
    return text.size() == 32 && std::all_of(text.begin(), text.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

namespace {
// Reads a chapter or level number from a member name by wrapping the text as a JSON string. The
// range check comes before the cast, so a number too large for an int gives none instead of a
// changed value.
std::optional<int> ParseNumber(const std::string& text)
{
    auto value = Platform::JsonValueInteger(Json(text));
    if (!value || *value < INT32_MIN || *value > INT32_MAX) {
        return std::nullopt;
    }
    return static_cast<int>(*value);
}

// Unlike ParseNumber, it refuses text: stars saved as "3" in quotes are a fault, while a level
// named "3" is a number.
std::optional<int> ReadInt(const Json& value)
{
    if (!value.is_number()) {
        return std::nullopt;
    }
    auto whole = Platform::JsonValueInteger(value);
    if (!whole || *whole < INT32_MIN || *whole > INT32_MAX) {
        return std::nullopt;
    }
    return static_cast<int>(*whole);
}
}  // namespace

User User::FromJson(const Json& json, std::vector<std::string>& faults)
{
    User user;
    if (!json.is_object()) {
        faults.push_back("a profile is not an object: " + Platform::JsonExcerpt(json));
        return user;
    }
    for (auto& [key, value] : json.items()) {
        if (key == "Id" || key == "AvatarIndex") {
            if (auto number = ReadInt(value)) {
                (key == "Id" ? user.Id : user.AvatarIndex) = *number;
            } else {
                faults.push_back(fmt::format("\"{}\" is not a whole number: {}", key, Platform::JsonExcerpt(value)));
            }
        } else if (key == "Identity") {
            if (value.is_string() && IsIdentity(value.get_ref<const std::string&>())) {
                user.Identity = value.get<std::string>();
            } else {
                faults.push_back("\"Identity\" is not an identity: " + Platform::JsonExcerpt(value, 80));
            }
        } else if (key == "Name" || key == "ImagePath") {
            if (value.is_string()) {
                (key == "Name" ? user.Name : user.ImagePath) = value.get<std::string>();
            } else if (!value.is_null()) {
                faults.push_back(fmt::format("\"{}\" is not a text: {}", key, Platform::JsonExcerpt(value)));
            }
        } else if (key == "Progress") {
            if (!value.is_object()) {
                if (!value.is_null()) {
                    faults.push_back("\"Progress\" is not an object: " + Platform::JsonExcerpt(value));
                }
                continue;
            }
            for (auto& [modeName, chapters] : value.items()) {
                auto mode = GameModeFromName(modeName);
                if (!mode || !chapters.is_object()) {
                    faults.push_back(fmt::format("progress of \"{}\" cannot be read: {}", modeName, Platform::JsonExcerpt(chapters)));
                    continue;
                }
                for (auto& [chapterName, levels] : chapters.items()) {
                    auto chapter = ParseNumber(chapterName);
                    if (!chapter || !levels.is_object()) {
                        faults.push_back(fmt::format("progress of {} chapter \"{}\" cannot be read", modeName, chapterName));
                        continue;
                    }
                    for (auto& [levelName, stars] : levels.items()) {
                        auto level = ParseNumber(levelName);
                        auto count = ReadInt(stars);
                        if (!level || !count) {
                            faults.push_back(fmt::format("stars of {} chapter {} level \"{}\" cannot be read: {}", modeName,
                                                         chapterName, levelName, Platform::JsonExcerpt(stars)));
                            continue;
                        }
                        user.Progress[*mode][*chapter][*level] = *count;
                    }
                }
            }
        }
    }
    return user;
}
