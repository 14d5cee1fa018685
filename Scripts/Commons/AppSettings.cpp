// SPDX-License-Identifier: GPL-3.0-or-later
#include "Scripts/Commons/AppSettings.h"

#include "Platform/Core/Log.h"
#include "Platform/Json/Json.h"
#include "Platform/Resources/Resources.h"

#include <fmt/format.h>

namespace {
// Looks up one named text in the settings resource, loading and parsing it again on each call, as
// nothing is kept here in between. A check that fails ends the lookup through one shared helper,
// which logs the reason and yields an empty string.
constexpr Platform::JsonLimits SettingsLimits{8, 1u << 20};
}  // namespace

std::string AppSettings::Text(const std::string& name)
{
    // A missing address would open nothing, or a mail to nobody, without a word.
    auto missing = [&](const std::string& why) {
        Platform::Log::Error(fmt::format("Settings: {0}; the setting {1} is empty", why, name));
        return std::string();
    };
    const std::string file = SettingsResource;
    auto text = Platform::Resources::LoadText(file);
    if (!text) {
        return missing("the file " + file + " cannot be found");
    }
    std::string error;
    auto settings = Platform::JsonParse(*text, &error, SettingsLimits);
    if (!settings) {
        return missing("the file " + file + " cannot be read (" + error + ")");
    }
    // Tested before the member lookup, so an array is reported as the wrong shape, not as lacking
    // the member.
    if (!settings->is_object()) {
        return missing("the file " + file + " is not a JSON object");
    }
    auto found = settings->find(name);
    if (found == settings->end()) {
        return missing("the file " + file + " has no member " + name);
    }
    if (!found->is_string()) {
        return missing("the member " + name + " of " + file + " is not a text: " + Platform::JsonExcerpt(*found, 80));
    }
    // A member that holds "" is returned without a log line, so callers cannot tell it from a
    // failure.
    return found->get<std::string>();
}
