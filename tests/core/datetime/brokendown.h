#pragma once
// Calendar times for the date and time tests.

#include <ctime>

namespace topicraft::datetime::testing {

inline std::tm brokenDown(int year, int month, int day, int hour, int minute, int second,
                          int weekday = 0, int yearDay = 0) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    t.tm_wday = weekday;
    t.tm_yday = yearDay;
    return t;
}

// The same moment as a local calendar time, whatever time zone the tests run in.
inline std::time_t localMoment(int year, int month, int day, int hour, int minute, int second) {
    std::tm t = brokenDown(year, month, day, hour, minute, second);
    t.tm_isdst = -1;
    return std::mktime(&t);
}

} // namespace topicraft::datetime::testing
