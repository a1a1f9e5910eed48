#pragma once
// The values of a folder's GlobalHelpOptions statement, read and checked by
// the attribute analysis; the defaults are the values of a folder that has
// no such statement.

#include <cstdint>
#include <string>

namespace topicraft::helpgen {

struct GlobalHelpOptions {
    static constexpr std::uint32_t kDefaultStartingContextNumber = 256;
    static constexpr std::uint32_t kMaxStartingContextNumber = 32767;

    std::string rtfBeforeTopicTitles;
    std::string rtfAfterTopicTitles;
    std::string contentsTopicName = "Contents";
    bool applyMarginsToTitles = false;
    std::string customRtfHeaderInfo;
    std::string customHpjFile;
    std::string forceHelpCompilerToUse;
    bool noKeywordsTitleForForcedPopups = false;
    std::uint32_t startingContextNumber = kDefaultStartingContextNumber;
    // Twips; unset values keep the RTF writer's defaults (tab stops 720,
    // list indent half the tab width, everything else 0).
    std::int16_t tabStops = 0;
    bool tabStopsGiven = false;
    std::int16_t listIndent = 0;
    bool listIndentGiven = false;
    std::int16_t leftMargin = 0;
    std::int16_t rightMargin = 0;
    std::int16_t lineSpacing = 0;
    std::int16_t spacingBeforeParas = 0;
    std::int16_t spaceLineSpacing = 0;
    std::string listBulletRtf;
    bool useNonScrollingTitles = false;
    bool noTopicTitlesAtTop = false;
    bool topicNamesAreNotKeywords = false;

    bool operator==(const GlobalHelpOptions&) const = default;
};

} // namespace topicraft::helpgen
