/*
 * Gives topics the browse strings that place them in a sequence, either from the author's lists or
 * as one default run through the topic table. Both routes build the text with the same helper and
 * store it in the topic's record. The list route takes an empty browse string to mean not yet
 * placed, so it relies on the records starting out empty; the default route overwrites what is
 * there. Either one stops at the first failure and leaves the strings already given in place.
 */
#include "core/helpgen/analysis/browsesequences.h"

#include "core/base/ansi.h"
#include "core/base/messageservice.h"
#include "core/helpgen/analysis/helpbuild.h"
#include "core/helpgen/analysis/reservedtopicnames.h"
#include "core/tcml/statementparser.h"

namespace topicraft::helpgen {

namespace {

constexpr std::string_view kListBrowseGroup = "ListBrowseGroup";

} // namespace

namespace {

// At least five digits, zeros in front.
void appendNumber(std::string& out, std::uint32_t n) {
    // Ten places hold the largest 32-bit value, 4294967295.
    char digits[10];
    std::size_t count = 0;
    // Digits come out lowest first and are written back in reverse: 42 is stored as 2, 4, gets
    // three zeros and ends as 00042. Testing after the first round gives 0 a digit of its own.
    do {
        digits[count++] = static_cast<char>('0' + n % 10);
        n /= 10;
    } while (n != 0);
    for (std::size_t i = count; i < 5; ++i)
        out += '0';
    while (count > 0)
        out += digits[--count];
}

// browseString into `out`, which keeps its room from one topic to the next.
void makeBrowseString(std::string& out, std::string_view prefix, std::uint32_t group,
                      std::uint32_t position) {
    out.assign(prefix);
    appendNumber(out, group);
    out += ':';
    appendNumber(out, position);
}

} // namespace

std::string browseString(std::string_view prefix, std::uint32_t group, std::uint32_t position) {
    std::string s;
    makeBrowseString(s, prefix, group, position);
    return s;
}

bool assignBrowseGroups(tcml::StatementParser& lists, HelpBuild& build) {
    lists.selectType(kListBrowseGroup);
    const std::size_t groups = lists.instanceCount();
    for (std::size_t i = 0; i < groups; ++i) {
        if (build.progress().cancelled())
            return false;
        // Without an origin the warning carries an empty statement text and no topic is opened.
        const auto origin = lists.instanceOrigin(i);
        auto failAtStatement = [&] {
            if (origin)
                build.openTopicAt(origin->context, origin->offset);
            return false;
        };
        const std::string statement = origin ? ansi::toUtf8(origin->context) : std::string();
        const std::vector<std::string> entries = lists.listItems(i);
        for (std::size_t j = 0; j < entries.size(); ++j) {
            const std::string& name = entries[j];
            THelpDef* def = isSpecialTopicName(name) ? nullptr : build.topics.find(name);
            if (!def) {
                messages().warning(msg::InvalidBrowseTopic, statement, ansi::toUtf8(name));
                return failAtStatement();
            }
            // A finished browse string contains a colon, so a non-empty one means the topic was
            // already placed, by an earlier list or earlier in this one.
            if (!def->browse.empty()) {
                messages().error(msg::BrowseTopicUsed, ansi::toUtf8(name));
                return failAtStatement();
            }
            // Both counts start at 0, so 99999 is the last that fits. The test comes before the
            // casts, which could cut a larger index down to 32 bits.
            if (i > kMaxBrowseNumber || j > kMaxBrowseNumber) {
                messages().error(msg::TooManyBrowseSpecifiers);
                return failAtStatement();
            }
            def->browse = browseString(build.paths.browsePrefix, static_cast<std::uint32_t>(i),
                                       static_cast<std::uint32_t>(j));
        }
    }
    return true;
}

bool assignDefaultBrowse(HelpTopicTable& table, std::string_view prefix) {
    const HelpTopicTable::Entry* contentsEntry = table.contentsEntry();
    std::uint32_t position = 0;
    std::string browse;
    for (HelpTopicTable::Entry& e : table.entries()) {
        // Matched by address. For entries A, contents, B the positions are 1, 0, 2, or 1, 0, 3
        // when the contents topic is a folder topic.
        if (&e == contentsEntry) {
            makeBrowseString(browse, prefix, 1, 0);
            e.def.browse = browse;
            // A folder topic keeps its place in the count.
            position += e.folderTopic ? 1 : 0;
            continue;
        }
        // A sixth digit would sort the topic before the ones it follows.
        if (++position > kMaxBrowseNumber) {
            messages().error(msg::TooManyBrowseSpecifiers);
            return false;
        }
        makeBrowseString(browse, prefix, 1, position);
        e.def.browse = browse;
    }
    return true;
}

} // namespace topicraft::helpgen
