/*
 * Turns raw text into a topic name and numbers the duplicates of a name. Normalising trims and
 * cuts first, then rewrites HPJ section names, and last checks for a special name that may need
 * the one-time note. That note depends on two process-wide variables: a flag for this run and an
 * optional settings object that remembers it between runs. The continuation functions only look
 * names up in the index and add nothing to it.
 */
#include "core/folder/topicnormalize.h"

#include "core/base/ansi.h"
#include "core/base/messageservice.h"
#include "core/base/stringtable.h"
#include "core/folder/topicindex.h"
#include "core/folder/topicnames.h"
#include "core/settings/programsettings.h"

#include <atomic>
#include <optional>

namespace topicraft::folder {

namespace {

constexpr int kFirstContinuation = 2;
constexpr int kLastContinuation = 999;
// Room for the suffix inside the 255 characters of a name.
constexpr std::size_t kContinuationBaseLength = 241;
constexpr std::string_view kHpjSectionPrefixes[] = {"~HpjReplaceSection", "~HpjAddToSection"};
constexpr std::string_view kMissingSectionName = "put-hpj-section-name-here!";

std::atomic<bool> g_specialNameWarned{false};
// Empty means that nothing is remembered beyond this run.
std::optional<settings::ProgramSettings> g_warningMemory;

bool isWordBreak(char c) {
    return c == ' ' || c == '\t';
}

// Cut to the stored length without leaving a blank at the end, which the
// reader of a folder file would trim away and so change the name.
std::string fitted(std::string_view name) {
    // A 300-character name whose 255th character is a lone blank comes out with 254.
    return std::string(ansi::trimBlanks(name.substr(0, kMaxTopicNameLength)));
}

// Expects a name without leading blanks, as the caller has trimmed it. "~HpjAddToSection", two
// blanks, "[FILES] extra" becomes "~HpjAddToSection [FILES]": the gap shrinks to one blank and the
// third word is dropped.
std::string hpjSectionName(std::string_view name) {
    std::size_t firstEnd = 0;
    while (firstEnd < name.size() && !isWordBreak(name[firstEnd]))
        ++firstEnd;
    std::size_t secondStart = firstEnd;
    while (secondStart < name.size() && isWordBreak(name[secondStart]))
        ++secondStart;
    std::size_t secondEnd = secondStart;
    while (secondEnd < name.size() && !isWordBreak(name[secondEnd]))
        ++secondEnd;
    std::string out(name.substr(0, firstEnd));
    out += ' ';
    if (secondEnd > secondStart)
        out += name.substr(secondStart, secondEnd - secondStart);
    else
        out += kMissingSectionName;
    return out;
}

void warnSpecialNameOnce() {
    // Reads and sets the flag in one step, so of two threads only one goes on. The flag is set
    // even when the settings then suppress the note.
    if (g_specialNameWarned.exchange(true))
        return;
    if (g_warningMemory && g_warningMemory->readFlag(settings::kSpecialTopicNamesShown))
        return;
    messages().information(MessageService::programName(), msg::SpecialTopicNames, "~~",
                           kSpecialPrefixes[0], kSpecialPrefixes[1], kSpecialPrefixes[2],
                           kSpecialPrefixes[3], kSpecialPrefixes[4], kSpecialPrefixes[5],
                           MessageService::programName());
    // A settings file that cannot be written only means the note comes again.
    if (g_warningMemory)
        (void)g_warningMemory->writeFlag(settings::kSectionRareUsageFlags,
                                         settings::kSpecialTopicNamesShown.key, true);
}

} // namespace

std::string normalizeTopicName(std::string_view raw) {
    std::string name = fitted(ansi::trimBlanks(raw));
    for (std::string_view prefix : kHpjSectionPrefixes)
        if (ansi::startsWithNoCase(name, prefix)) {
            // Fitted again because the rewrite can lengthen the name: a single word of 250
            // characters gains a blank and the 26 of the placeholder, 277 in all, and is cut to
            // 255.
            name = fitted(hpjSectionName(name));
            break;
        }
    if (isSpecialTopicName(name) && !name.starts_with("~~"))
        warnSpecialNameOnce();
    return name;
}

void forgetSpecialNameWarning() {
    g_specialNameWarned = false;
}

void rememberSpecialNameWarningIn(const settings::ProgramSettings* settings) {
    if (settings)
        g_warningMemory = *settings;
    else
        g_warningMemory.reset();
}

// For number 2 the suffix is " (Part 002.00)", 14 characters, which with 241 makes exactly 255.
// Numbers up to 999 keep that width; a fourth digit would exceed the limit.
std::string continuationName(std::string_view name, int number) {
    std::string out(name.substr(0, kContinuationBaseLength));
    out += formatText(StringTable::text(msg::DuplicateSuffix), number);
    return out;
}

// Fills gaps: with 2 and 4 taken, the result is number 3.
std::string firstFreeContinuationName(const TopicIndex& index, std::string_view name) {
    for (int n = kFirstContinuation; n <= kLastContinuation; ++n) {
        std::string candidate = continuationName(name, n);
        if (!index.find(candidate))
            return candidate;
    }
    return {};
}

// Counts down so that a gap does not end the search: with 2 and 4 present it finds 4. A name
// without continuations costs 998 lookups.
QzAssociation* lastContinuation(const TopicIndex& index, std::string_view name) {
    for (int n = kLastContinuation; n >= kFirstContinuation; --n)
        if (QzAssociation* e = index.find(continuationName(name, n)))
            return e;
    return nullptr;
}

} // namespace topicraft::folder
