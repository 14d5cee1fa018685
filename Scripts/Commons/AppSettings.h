#pragma once

#include <string>

// The few addresses that are settings rather than code: the support e-mail,
// the maker's apps page and the review pages. They ship in
// Resources/Settings.json; a deployment may replace that file.
class AppSettings {
public:
    AppSettings() = delete;

    // The setting's text, or "" when the file or the member is missing.
    static std::string Text(const std::string& name);
};
