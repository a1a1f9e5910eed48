#include "brokendown.h"
#include "core/datetime/datetimelibrary.h"
#include "core/datetime/datetimetext.h"

#include <gtest/gtest.h>
#include <limits>
#include <regex>
#include <string>

using namespace topicraft::datetime;

using namespace topicraft::datetime::testing;

namespace {

DateTimeText fixedAt(std::time_t moment) {
    return DateTimeText([moment] { return moment; });
}

std::tm thursdayMorning() {
    std::tm t{};
    t.tm_year = 126;
    t.tm_mon = 2;
    t.tm_mday = 5;
    t.tm_hour = 9;
    t.tm_min = 7;
    t.tm_sec = 3;
    t.tm_wday = 4;
    t.tm_yday = 63;
    return t;
}

IntlSettings cSettings() {
    IntlSettings settings;
    fillSettings(settings);
    return settings;
}

} // namespace

TEST(DateTimeText, TextsOfEveryCaller) {
    const DateTimeText morning = fixedAt(localMoment(2026, 3, 5, 9, 7, 3));
    const DateTimeText lastSecond = fixedAt(localMoment(1999, 12, 31, 23, 59, 59));
    struct {
        std::string got, want;
    } cases[] = {
        {morning.topicNamePrefix(DateForm::Short, false), "03/05/26 "},
        {morning.topicNamePrefix(DateForm::Short, true), "03/05/26 09:07 AM "},
        {morning.topicNamePrefix(DateForm::Long, false), "Thursday, March 05, 2026 "},
        {morning.topicNamePrefix(DateForm::Long, true), "Thursday, March 05, 2026 09:07 AM "},
        {lastSecond.topicNamePrefix(DateForm::Short, true), "12/31/99 11:59 PM "},
        {morning.insertDate(DateForm::Short), "03/05/26 "},
        {lastSecond.insertDate(DateForm::Long), "Friday, December 31, 1999 "},
        {morning.insertDateTime(DateForm::Short, false), "03/05/26 09:07 AM"},
        {lastSecond.insertDateTime(DateForm::Long, false), "Friday, December 31, 1999 11:59 PM"},
        {morning.insertDateTime(DateForm::Long, true), "09:07 AM"},
        {morning.printoutDateTime(DateForm::Short), "03/05/26 09:07 AM "},
        {lastSecond.printoutDateTime(DateForm::Long), "Friday, December 31, 1999 11:59 PM "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.got, c.want);
}

// Date and time must describe one instant even when the clock moves on while
// the text is built.
TEST(DateTimeText, ClockIsReadOncePerText) {
    std::time_t moment = localMoment(1999, 12, 31, 23, 59, 59);
    const DateTimeText ticking([&moment] { return moment++; });
    EXPECT_EQ(ticking.topicNamePrefix(DateForm::Short, true), "12/31/99 11:59 PM ");
    EXPECT_EQ(ticking.insertDateTime(DateForm::Short, false), "01/01/00 12:00 AM");
    EXPECT_EQ(ticking.printoutDateTime(DateForm::Short), "01/01/00 12:00 AM ");
}

TEST(DateTimeText, TimeThatCannotBeMadeLocalGivesNoText) {
    const DateTimeText far = fixedAt(std::numeric_limits<std::time_t>::max());
    EXPECT_EQ(far.topicNamePrefix(DateForm::Long, true), "");
    EXPECT_EQ(far.insertDate(DateForm::Short), "");
    EXPECT_EQ(far.insertDateTime(DateForm::Short, false), "");
    EXPECT_EQ(far.printoutDateTime(DateForm::Short), "");
}

TEST(DateTimeText, SystemClockGivesTheSameShape) {
    const std::regex shape(R"(\d\d/\d\d/\d\d \d\d:\d\d [AP]M )");
    EXPECT_TRUE(std::regex_match(DateTimeText().topicNamePrefix(DateForm::Short, true), shape));
}

TEST(DateTimeText, LeadingSpaceOfEachPieceIsSkipped) {
    const std::tm local = thursdayMorning();
    IntlSettings settings = cSettings();
    settings.setLeadingZero(0); // the hour becomes " 9"
    settings.setShortDatePicture("\t\r\n MM/dd/yy");
    settings.setLongDatePicture("   ");

    EXPECT_EQ(DateTimeText::composeTopicNamePrefix(settings, local, DateForm::Short, true),
              "03/05/26 9:07 AM ");
    EXPECT_EQ(DateTimeText::composeInsertDate(settings, local, DateForm::Short), "03/05/26 ");
    EXPECT_EQ(DateTimeText::composeInsertDateTime(settings, local, DateForm::Short, false),
              "03/05/26 9:07 AM");
    EXPECT_EQ(DateTimeText::composeInsertDateTime(settings, local, DateForm::Short, true),
              "9:07 AM");
    EXPECT_EQ(DateTimeText::composePrintoutDateTime(settings, local, DateForm::Short),
              "03/05/26 9:07 AM ");

    // A date of nothing but blanks vanishes together with its own blank.
    EXPECT_EQ(DateTimeText::composeTopicNamePrefix(settings, local, DateForm::Long, false), "");
    EXPECT_EQ(DateTimeText::composeTopicNamePrefix(settings, local, DateForm::Long, true),
              "9:07 AM ");
    EXPECT_EQ(DateTimeText::composePrintoutDateTime(settings, local, DateForm::Long), "9:07 AM ");
}

// The printout line is one 80-byte buffer: the time gets 79 minus what the
// date and its blank used, so the line never passes 79 characters, and a date
// that fills the line leaves the time out instead of overrunning the buffer.
TEST(DateTimeText, PrintoutLineSharesOneBufferWithTheTime) {
    const std::tm local = thursdayMorning();
    struct {
        std::size_t dateLength;
        std::string timePart;
    } cases[] = {
        {60, " 09:07 AM "}, // plenty of room
        {69, " 09:07 AM "}, // used 70, capacity 9: the time just fits, then its blank
        {70, " 09:07 A "},  // used 71, capacity 8: the time is cut
        {76, " 0 "},        // used 77, capacity 2
        {77, " "},          // used 78, capacity 1: only the zero fits
        {78, " "},          // used 79, capacity 0
        {79, ""},           // the date fills the line; not even its blank fits
    };
    for (const auto& c : cases) {
        IntlSettings settings = cSettings();
        settings.setLongDatePicture(std::string(c.dateLength, 'x'));
        const std::string line =
            DateTimeText::composePrintoutDateTime(settings, local, DateForm::Long);
        EXPECT_EQ(line, std::string(c.dateLength, 'x') + c.timePart) << "date " << c.dateLength;
        EXPECT_LE(line.size(), 79u);
    }
}

// The name prefix builds its pieces separately, so a long date does not
// shorten the time.
TEST(DateTimeText, NamePrefixKeepsTheWholeTimeBehindALongDate) {
    IntlSettings settings = cSettings();
    settings.setLongDatePicture(std::string(79, 'x'));
    EXPECT_EQ(
        DateTimeText::composeTopicNamePrefix(settings, thursdayMorning(), DateForm::Long, true),
        std::string(79, 'x') + " 09:07 AM ");
}
