// SPDX-License-Identifier: GPL-3.0-or-later
#include "Scripts/Commons/DateText.h"

#include "Platform/Localization/Localization.h"
#include "Scripts/Localizations/LocalizationTerms.h"

#include <ctime>
#include <string>

// Writes a calendar date through the interface language's terms, and turns epoch seconds into the
// local calendar day that such a date holds. A month outside 1 to 12 is written as month 1, so the
// term looked up is always one of the twelve.
std::string DateText::Format(const CalendarDate& date)
{
    const int month = date.month < 1 || date.month > 12 ? 1 : date.month;
    std::string day = date.day == 1 ? Platform::Localization::Term(std::string(LocalizationTerms::DATE_FIRST_DAY)) : std::to_string(date.day);
    std::string monthName = Platform::Localization::Term(std::string(LocalizationTerms::DATE_MONTH_PREFIX) + std::to_string(month));
    return Platform::Localization::Format(std::string(LocalizationTerms::DATE_FORMAT), day, monthName, std::to_string(date.year));
}

CalendarDate DateText::LocalDate(std::int64_t secondsSinceEpoch)
{
    std::time_t moment = static_cast<std::time_t>(secondsSinceEpoch);
    std::tm local{};
    // A moment whose year cannot be represented gives null, and the result is then 1970-01-01.
    if (!localtime_r(&moment, &local)) {
        return {};
    }
    // The C library counts years from 1900 and months from 0: 124, 0, 5 becomes 2024-01-05.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}
