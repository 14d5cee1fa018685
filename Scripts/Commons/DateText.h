// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>

// A day of the calendar.
struct CalendarDate {
    int year = 1970;
    int month = 1;  // 1 to 12
    int day = 1;    // 1 to 31
    friend bool operator==(const CalendarDate&, const CalendarDate&) = default;
};

// Dates written as each interface language writes them: the order of day,
// month and year and the month names are the terms "date_format" ({0} day,
// {1} month name, {2} year) and "date_month_1" to "date_month_12"; the
// first day of a month is the term "date_first_day" (French writes "1er").
class DateText {
public:
    DateText() = delete;

    static std::string Format(const CalendarDate& date);
    // The local calendar day of a moment in seconds since the epoch.
    static CalendarDate LocalDate(std::int64_t secondsSinceEpoch);
};
