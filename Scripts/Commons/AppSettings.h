// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

// The few addresses that are settings rather than code: the support e-mail,
// the maker's apps page and the review pages. They ship in
// Resources/Settings.json; a deployment may replace that file.
class AppSettings {
public:
    AppSettings() = delete;

    // The resource that holds the settings.
    static constexpr const char* SettingsResource = "Settings";

    // The setting's text, or "" (logged) when the file or the member is
    // missing, unreadable or not a text.
    static std::string Text(const std::string& name);
};
