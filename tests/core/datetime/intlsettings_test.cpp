/*
 * Checks the byte layout of IntlSettings: values go in through the setters and are then compared
 * with the raw block behind data(). Numbers are 16-bit with the low byte first, and texts are
 * zero-terminated inside fields of fixed size. The second test fills fields to the brim to show
 * that neither writing nor reading runs over into a neighbour.
 */
#include "core/datetime/intlsettings.h"

#include <cstring>
#include <gtest/gtest.h>

using topicraft::datetime::IntlSettings;

TEST(IntlSettings, FieldsSitAtTheirOffsetsInLittleEndian) {
    IntlSettings settings;
    settings.setTwentyFourHour(0x0102);
    settings.setLeadingZero(1);
    settings.setAmDesignator("am");
    settings.setPmDesignator("pm");
    settings.setTimeSeparator(".");
    settings.setShortDatePicture("d/M");
    settings.setLongDatePicture("dddd");

    const auto* bytes = settings.data();
    // 0x0102 has two different bytes, so a swapped order would show: 0x02 comes first.
    EXPECT_EQ(bytes[94], 0x02);
    EXPECT_EQ(bytes[95], 0x01);
    EXPECT_EQ(bytes[96], 1);
    EXPECT_EQ(bytes[97], 0);
    EXPECT_STREQ(reinterpret_cast<const char*>(bytes + 110), "am");
    EXPECT_STREQ(reinterpret_cast<const char*>(bytes + 130), "pm");
    EXPECT_STREQ(reinterpret_cast<const char*>(bytes + 190), ".");
    EXPECT_STREQ(reinterpret_cast<const char*>(bytes + 210), "d/M");
    EXPECT_STREQ(reinterpret_cast<const char*>(bytes + 290), "dddd");
    // The long date picture starts at 290 and takes 80 bytes, so the block needs at least 370.
    EXPECT_GE(IntlSettings::size(), 370u);
}

TEST(IntlSettings, TextsNeverReachIntoTheNextField) {
    IntlSettings settings;
    // A value longer than its field keeps room for the zero byte.
    settings.setAmDesignator(std::string(40, 'A'));
    settings.setPmDesignator("PM");
    EXPECT_EQ(settings.amDesignator(), std::string(19, 'A'));
    EXPECT_EQ(settings.pmDesignator(), "PM");

    // Bytes written without a terminator stop at the end of their field.
    std::memset(settings.data() + IntlSettings::kAmDesignatorOffset, 'x',
                IntlSettings::kStringSize);
    EXPECT_EQ(settings.amDesignator(), std::string(20, 'x'));
    std::memset(settings.data() + IntlSettings::kLongDatePictureOffset, 'y',
                IntlSettings::kPictureSize);
    // This field has no zero byte now; the read ends after kPictureSize bytes.
    EXPECT_EQ(settings.longDatePicture(), std::string(80, 'y'));
    EXPECT_EQ(settings.pmDesignator(), "PM");
}
