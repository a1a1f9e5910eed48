#pragma once
// SMARTINF.SYM, the smart build's cache of an attribute analysis: the
// options the analysis depended on and its whole result, so that a build of
// an unchanged folder can skip the analysis. Words are 16-bit little-endian;
// texts are counted strings (a 16-bit length, then the bytes) with 0xFFFF
// for an absent text.

#include "core/helpgen/analysis/globalhelpoptions.h"
#include "core/helpgen/analysis/thelpdef.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace topicraft::helpgen {

struct SmartInfo {
    // Capacities of the fields when read back (texts are cut to them).
    static constexpr std::size_t kTagListCapacity = 80;
    static constexpr std::size_t kContentsCapacity = 256;
    static constexpr std::size_t kPathCapacity = 80;
    static constexpr std::size_t kNameCapacity = 256;

    bool removeBrowse = false;
    bool generateInc = false;
    bool fontStandard = true;
    std::string tagList;
    std::string contentsTopicName;
    std::string customHpjFile;
    std::string forcedCompiler;
    std::optional<std::string> rtfBeforeTopicTitles;
    std::optional<std::string> listBulletRtf;
    std::optional<std::string> rtfAfterTopicTitles;
    std::optional<std::string> customRtfHeaderInfo;
    bool applyMarginsToTitles = false;
    bool useNonScrollingTitles = false;
    bool noTopicTitlesAtTop = false;
    bool topicNamesAreNotKeywords = false;
    bool browseGroupsDefined = false;
    std::uint16_t startingContextNumber = 256;
    bool noKeywordsTitleForForcedPopups = false;
    bool noResolveContextClashes = false;
    std::int16_t tabStops = 0, listIndent = 0, leftMargin = 0, rightMargin = 0, lineSpacing = 0,
                 spacingBeforeParas = 0, spaceLineSpacing = 0;
    std::vector<std::pair<std::string, THelpDef>> topics;

    bool operator==(const SmartInfo&) const = default;
};

// False when a text does not fit a counted string (the cache is then not
// written, and the build goes on without it).
bool encodeSmartInfo(const SmartInfo& info, std::string& out);
// False on a short read: the file ended inside a field.
bool decodeSmartInfo(std::string_view bytes, SmartInfo& out);

// Reads the file in two steps: the fields before the topics, which tell
// whether the file still answers for a build, and then one topic at a time,
// so that a caller puts each straight where it goes instead of into a list
// of its own first.
class SmartInfoReader {
public:
    explicit SmartInfoReader(std::string_view bytes) : m_in(bytes) {}
    // Everything but the topics; `out.topics` is left as it is. False on a
    // short read.
    bool header(SmartInfo& out);
    // How many topics the file says it holds, bounded by what the bytes
    // after the header can hold: a count from a damaged file reserves no
    // more than that.
    std::size_t topicsBound() const;
    // The next topic into `name` and `def` (every field assigned); false on
    // a short read or when the counted topics are done.
    bool next(std::string& name, THelpDef& def);
    // All counted topics were read.
    bool done() const { return m_left == 0; }

private:
    std::string_view m_in;
    std::size_t m_pos = 0;
    std::size_t m_left = 0;
};

} // namespace topicraft::helpgen
