#include "core/helpgen/smart/smartinfo.h"

#include <gtest/gtest.h>

namespace topicraft::helpgen {
namespace {

SmartInfo sample() {
    SmartInfo s;
    s.removeBrowse = true;
    s.tagList = "BETA;";
    s.contentsTopicName = "Contents";
    s.rtfAfterTopicTitles = "}";
    s.startingContextNumber = 300;
    s.leftMargin = -20;
    THelpDef d;
    d.title = "Intro";
    d.contextString = "IDH_INTRO";
    d.keywords = "start;begin";
    d.browse = "HELP00001:00001";
    d.contextNumber = 70000;
    d.forcedPopup = true;
    s.topics.emplace_back("Intro", d);
    s.topics.emplace_back("Contents", THelpDef{});
    return s;
}

TEST(SmartInfoFile, WhatIsWrittenReadsBackAndTheLayoutIsWordsAndCountedStrings) {
    std::string bytes;
    ASSERT_TRUE(encodeSmartInfo(sample(), bytes));
    // removeBrowse, generateInc, fontStandard, then the tag list as a counted string.
    EXPECT_EQ(bytes.substr(0, 13), std::string("\1\0\0\0\1\0\5\0BETA;", 13));
    // Absent strings are 0xFFFF: the first of the four optional RTF strings.
    const std::size_t afterPaths = 13 + 2 + 8 + 2 + 2;
    EXPECT_EQ(bytes.substr(afterPaths, 2), "\xff\xff");
    SmartInfo back;
    ASSERT_TRUE(decodeSmartInfo(bytes, back));
    EXPECT_EQ(back, sample());
}

// The file keeps the RTF-escaped texts that builds have always stored
// there, so caches written before and after read the same.
TEST(SmartInfoFile, TitlesKeywordsMacrosAndJumpTextsAreStoredRtfEscaped) {
    SmartInfo s;
    THelpDef d;
    d.title = "{Odd}\xe9";
    d.contextString = "ODD";
    d.keywords = "a\\b;c";
    d.editRare().macros = "JI(`x')}";
    d.editRare().visibleJumpText = "caf\xe9";
    s.topics.emplace_back("{Odd}\xe9", d);
    std::string bytes;
    ASSERT_TRUE(encodeSmartInfo(s, bytes));
    for (const std::string_view stored : {"\\{Odd\\}\\'e9", "a\\\\b;c", "JI(`x')\\}", "caf\\'e9"})
        EXPECT_NE(bytes.find(stored), std::string::npos) << stored;
    SmartInfo back;
    ASSERT_TRUE(decodeSmartInfo(bytes, back));
    EXPECT_EQ(back, s);
}

TEST(SmartInfoFile, EveryShortReadIsAnError) {
    std::string bytes;
    ASSERT_TRUE(encodeSmartInfo(sample(), bytes));
    for (std::size_t n = 0; n < bytes.size(); ++n) {
        SmartInfo back;
        EXPECT_FALSE(decodeSmartInfo(std::string_view(bytes).substr(0, n), back)) << n;
    }
}

// A caller reuses one name and one record for every topic: each must come
// out whole, not with what the topic before it left in the fields it lacks.
TEST(SmartInfoFile, TheReaderGivesTheHeaderAndThenEachTopicWholeInTheSameRecord) {
    std::string bytes;
    ASSERT_TRUE(encodeSmartInfo(sample(), bytes));
    SmartInfoReader reader(bytes);
    SmartInfo header;
    ASSERT_TRUE(reader.header(header));
    SmartInfo expected = sample();
    expected.topics.clear();
    EXPECT_EQ(header, expected);
    EXPECT_EQ(reader.topicsBound(), 2u);
    std::string name;
    THelpDef def;
    for (const auto& [wantName, wantDef] : sample().topics) {
        ASSERT_TRUE(reader.next(name, def));
        EXPECT_EQ(name, wantName);
        EXPECT_EQ(def, wantDef);
    }
    EXPECT_TRUE(reader.done());
    EXPECT_FALSE(reader.next(name, def));

    // Cut inside the last topic: the header and the first topic still read.
    SmartInfoReader cut(std::string_view(bytes).substr(0, bytes.size() - 1));
    ASSERT_TRUE(cut.header(header));
    EXPECT_TRUE(cut.next(name, def));
    EXPECT_FALSE(cut.next(name, def));
    EXPECT_FALSE(cut.done());
}

TEST(SmartInfoFile, TextsAreCutToTheirFieldsWhenRead) {
    SmartInfo s = sample();
    s.tagList = std::string(100, 'T');
    std::string bytes;
    ASSERT_TRUE(encodeSmartInfo(s, bytes));
    SmartInfo back;
    ASSERT_TRUE(decodeSmartInfo(bytes, back));
    EXPECT_EQ(back.tagList, std::string(79, 'T'));
}

TEST(SmartInfoFile, ATextTooLongForACountedStringIsNotWritten) {
    SmartInfo s = sample();
    s.customRtfHeaderInfo = std::string(0xFFFF, 'x');
    std::string bytes;
    EXPECT_FALSE(encodeSmartInfo(s, bytes));
}

} // namespace
} // namespace topicraft::helpgen
