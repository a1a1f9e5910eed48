/*
 * Checks the two formatting operations for dates and times and the default settings that go with
 * them. A picture string or a set of flags, together with a calendar time, is turned into text in
 * a buffer of the caller's, and the returned length is compared with what the buffer holds. The
 * calendar times are fixed, so neither the clock nor the time zone affects a result.
 */
#include "brokendown.h"
#include "core/datetime/datetimelibrary.h"
#include "core/datetime/intlsettings.h"

#include <climits>
#include <cstring>
#include <gtest/gtest.h>
#include <string>

using namespace topicraft::datetime;

using namespace topicraft::datetime::testing;

namespace {

// The last two arguments are the weekday, counted from Sunday as 0, and the day of the year,
// counted from 0: 31 + 28 + 4 = 63 for March 5. They are given by hand because brokenDown does not
// derive them from the date.
const std::tm kThursdayMorning = brokenDown(2026, 3, 5, 9, 7, 3, 4, 63);
const std::tm kLastSecondOf1999 = brokenDown(1999, 12, 31, 23, 59, 59, 5, 364);
const std::tm kSundayMidnight = brokenDown(2005, 1, 2, 0, 0, 0, 0, 1);
const std::tm kThursdayNoon = brokenDown(2026, 3, 5, 12, 0, 0, 4, 63);

std::string date(std::string_view picture, const std::tm& time) {
    char out[80];
    const std::size_t length = formatDate(out, sizeof out, picture, time);
    // The returned length leaves out the terminating zero, also when the text was cut.
    EXPECT_EQ(length, std::strlen(out));
    return out;
}

std::string time12(const std::tm& time, std::uint16_t leadingZero = 1) {
    char out[80];
    // The 0 after the buffer size selects the 12-hour clock; time24 passes 1, which also leaves
    // out the designator.
    const std::size_t length = formatTime(out, sizeof out, 0, leadingZero, ":", "AM", "PM", time);
    EXPECT_EQ(length, std::strlen(out));
    return out;
}

std::string time24(const std::tm& time, std::uint16_t leadingZero = 1) {
    char out[80];
    const std::size_t length = formatTime(out, sizeof out, 1, leadingZero, ":", "AM", "PM", time);
    EXPECT_EQ(length, std::strlen(out));
    return out;
}

} // namespace

TEST(DateTimeLibrary, FillSettingsTakesTheCLocaleConventions) {
    IntlSettings settings;
    // Whatever a previous use left in the record is gone afterwards.
    std::memset(settings.data(), 0x5a, IntlSettings::size());
    fillSettings(settings);

    EXPECT_EQ(settings.twentyFourHour(), 0);
    EXPECT_EQ(settings.leadingZero(), 1);
    EXPECT_EQ(settings.timeSeparator(), ":");
    EXPECT_EQ(settings.amDesignator(), "AM");
    EXPECT_EQ(settings.pmDesignator(), "PM");
    EXPECT_EQ(settings.shortDatePicture(), "MM/dd/yy");
    EXPECT_EQ(settings.longDatePicture(), "dddd, MMMM dd, yyyy");

    // These bytes held 0x5a before the call, so finding zero proves that they were written.
    EXPECT_EQ(settings.data()[0], 0);
    EXPECT_EQ(settings.data()[93], 0);
    EXPECT_EQ(settings.data()[150], 0);
    EXPECT_EQ(settings.data()[369], 0);
}

TEST(DateTimeLibrary, FormatDatePictures) {
    // The length of a letter run picks the form: d gives 5, dd 05, ddd the short name, and four or
    // more the full name. For the year, y gives 5 for 2005, yy 05, and three or more all digits.
    // Quoted text is copied, a doubled quote gives one quote, and an unclosed quote runs to the
    // end of the picture.
    struct {
        const char* picture;
        const std::tm& time;
        const char* want;
    } cases[] = {
        {"MM/dd/yy", kThursdayMorning, "03/05/26"},
        {"MM/dd/yy", kLastSecondOf1999, "12/31/99"},
        {"dddd, MMMM dd, yyyy", kThursdayMorning, "Thursday, March 05, 2026"},
        {"dddd, MMMM dd, yyyy", kLastSecondOf1999, "Friday, December 31, 1999"},
        {"ddd MMM d yyy", kSundayMidnight, "Sun Jan 2 2005"},
        {"d.M.y", kSundayMidnight, "2.1.5"},
        {"dd.MM.yy", kSundayMidnight, "02.01.05"},
        {"yyyy-MM-dd", kThursdayMorning, "2026-03-05"},
        {"ddddd MMMMMM", kThursdayMorning, "Thursday March"},
        {"'day' d 'of' MMMM", kThursdayMorning, "day 5 of March"},
        {"''yy", kLastSecondOf1999, "'99"},
        {"'It''s' yyyy", kThursdayMorning, "It's 2026"},
        {"d 'open quote MM", kThursdayMorning, "5 open quote MM"},
        {"\t[d]", kThursdayMorning, "\t[5]"},
        {"", kThursdayMorning, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(date(c.picture, c.time), c.want) << "picture " << c.picture;
}

TEST(DateTimeLibrary, FormatDateCopesWithFieldsOutOfRange) {
    std::tm odd = kThursdayMorning;
    odd.tm_wday = 7;
    odd.tm_mon = 12;
    // Weekdays run from 0 to 6 and months from 0 to 11. Outside that a name comes out empty, but
    // the number is still printed, here 12 + 1 = 13.
    EXPECT_EQ(date("[dddd|ddd|MMMM|MMM] MM", odd), "[|||] 13");

    odd.tm_mon = INT_MAX;
    odd.tm_year = INT_MAX;
    odd.tm_wday = -1;
    // Adding 1 to the month or 1900 to the year would overflow an int here, so the sums need a
    // wider type: INT_MAX + 1900 = 2147485547, whose last two digits are 47.
    EXPECT_EQ(date("MM yy yyyy [ddd]", odd), "2147483648 47 2147485547 []");
}

TEST(DateTimeLibrary, FormatTimeFlagsAndDesignators) {
    EXPECT_EQ(time12(kThursdayMorning), "09:07 AM");
    EXPECT_EQ(time12(kLastSecondOf1999), "11:59 PM");
    // On the 12-hour clock both hour 0 and hour 12 print as 12; only the designator tells them
    // apart.
    EXPECT_EQ(time12(kSundayMidnight), "12:00 AM");
    EXPECT_EQ(time12(kThursdayNoon), "12:00 PM");
    // Without the leading zero a blank takes its place, so the width stays the same.
    EXPECT_EQ(time12(kThursdayMorning, 0), " 9:07 AM");

    EXPECT_EQ(time24(kThursdayMorning), "09:07");
    EXPECT_EQ(time24(kLastSecondOf1999), "23:59");
    EXPECT_EQ(time24(kSundayMidnight), "00:00");
    EXPECT_EQ(time24(kThursdayMorning, 0), " 9:07");

    char out[80];
    formatTime(out, sizeof out, 0, 1, ".", "", "pm", kThursdayMorning);
    // An empty designator takes the blank before it away too.
    EXPECT_STREQ(out, "09.07");
    formatTime(out, sizeof out, 0, 0, "h", "vorm.", "nachm.", kLastSecondOf1999);
    EXPECT_STREQ(out, "11h59 nachm.");
}

// Both operations share the contract: at most capacity - 1 characters and a
// zero, the count of what was written, and not one byte beyond the capacity.
TEST(DateTimeLibrary, OutputIsCutToTheCapacity) {
    // The full date has 24 characters and needs a capacity of 25 for its zero; at 24 the last
    // digit is lost.
    struct {
        bool isDate;
        std::size_t capacity;
        const char* want;
    } cases[] = {
        {true, 25, "Thursday, March 05, 2026"},
        {true, 24, "Thursday, March 05, 202"},
        {true, 9, "Thursday"},
        {true, 1, ""},
        {false, 9, "09:07 AM"},
        {false, 8, "09:07 A"},
        {false, 2, "0"},
        {false, 1, ""},
    };
    for (const auto& c : cases) {
        char out[40];
        // The filler makes any byte written at or beyond the capacity visible in the loop below.
        std::memset(out, '#', sizeof out);
        const std::size_t length =
            c.isDate ? formatDate(out, c.capacity, "dddd, MMMM dd, yyyy", kThursdayMorning)
                     : formatTime(out, c.capacity, 0, 1, ":", "AM", "PM", kThursdayMorning);
        EXPECT_STREQ(out, c.want) << "capacity " << c.capacity;
        EXPECT_EQ(length, std::strlen(c.want)) << "capacity " << c.capacity;
        for (std::size_t i = c.capacity; i < sizeof out; ++i)
            ASSERT_EQ(out[i], '#') << "byte " << i << " written at capacity " << c.capacity;
    }

    char untouched[4] = {'#', '#', '#', '#'};
    // With capacity 0 there is no room even for the zero, so the buffer must stay as it was.
    EXPECT_EQ(formatDate(untouched, 0, "yyyy", kThursdayMorning), 0u);
    EXPECT_EQ(formatTime(untouched, 0, 0, 1, ":", "AM", "PM", kThursdayMorning), 0u);
    EXPECT_EQ(untouched[0], '#');
}
