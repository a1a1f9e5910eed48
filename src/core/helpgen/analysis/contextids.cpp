/*
 * Checks the context numbers and strings that authors give and makes strings for the topics left
 * without one. A string goes into the topic's record and into a set of used strings, against which
 * later explicit strings and generated candidates are tested. Explicit strings therefore have to
 * be set before generation, so that a generated one gives way to them. Numbers are tested against
 * the automatic range and against the other explicit numbers.
 */
#include "core/helpgen/analysis/contextids.h"

#include "core/base/ansi.h"
#include "core/base/messageservice.h"
#include "core/base/textformat.h"
#include "core/helpgen/analysis/helptopictable.h"

#include <charconv>

namespace topicraft::helpgen {

namespace {

constexpr std::string_view kHelpTopicKeyword = "HELPTOPIC";
constexpr std::string_view kPrefix = "IDH_";

bool isAsciiIdentifierChar(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

std::string utf8(std::string_view ansiText) {
    return ansi::toUtf8(ansiText);
}

} // namespace

bool ContextIds::setExplicitNumber(THelpDef& def, std::string_view value,
                                   std::string_view statement, std::string_view topic) {
    if (value.empty())
        return true;
    auto invalid = [&] {
        messages().error(msg::InvalidContextNumber, utf8(statement), kHelpTopicKeyword, utf8(topic),
                         utf8(value));
        return false;
    };
    // Signs and letters are refused here; blanks pass, so a padded value such as " 300 " still
    // reads as 300.
    for (char c : value)
        if (c != ' ' && (c < '0' || c > '9'))
            return invalid();
    const std::size_t first = value.find_first_not_of(' ');
    std::uint32_t number = 0;
    if (first != std::string_view::npos) {
        const char* end = value.data() + value.size();
        // A number that does not fit 32 bits would wrap into another topic's.
        if (std::from_chars(value.data() + first, end, number).ec != std::errc{})
            return invalid();
    }
    // A value of blanks alone leaves the number at 0 and is refused here along with a written 0.
    if (number == 0)
        return invalid();
    // The range grows with each takeAutomatic call, so it covers only the start and the numbers
    // already taken. With a start of 256 and three taken it is 256 to 259: 258 is refused, 260
    // passes.
    if (number >= m_start && number <= lastAutomatic()) {
        messages().error(msg::ContextNumberOverlap, utf8(statement), kHelpTopicKeyword, utf8(topic),
                         number, m_start, lastAutomatic());
        return false;
    }
    // An existing entry stays untouched, so the message can name the topic that had the number
    // first.
    const auto [used, added] = m_explicitNumbers.try_emplace(number, topic);
    if (!added) {
        messages().error(msg::ContextNumberUsed, utf8(statement), kHelpTopicKeyword, utf8(topic),
                         number, utf8(used->second));
        return false;
    }
    def.contextNumber = number;
    return true;
}

bool ContextIds::setExplicitString(THelpDef& def, std::string_view value,
                                   std::string_view statement, std::string_view topic) {
    if (value.empty())
        return true;
    bool valid = value.size() <= THelpDef::kMaxContextString;
    for (unsigned char c : value)
        valid = valid && isAsciiIdentifierChar(c);
    if (!valid) {
        messages().error(msg::InvalidContextString, utf8(statement), kHelpTopicKeyword, utf8(topic),
                         utf8(value), MessageService::programName());
        return false;
    }
    // Compared and stored in upper case, so that strings differing only in case, such as Intro and
    // INTRO, count as the same.
    std::string upper = ansi::upper(value);
    if (m_used.contains(upper)) {
        messages().error(msg::ContextStringUsed, utf8(statement), kHelpTopicKeyword, utf8(topic));
        return false;
    }
    give(def, std::move(upper));
    return true;
}

// Callers have already found the string unused. The record is filled first because the set is
// given the record's own string, not the parameter.
void ContextIds::give(THelpDef& def, std::string upper) {
    def.contextString = std::move(upper);
    m_used.insert(def.contextString);
}

// Case is kept here, while generate raises it: "C++ Basics" gives IDH_C___Basics here and
// IDH_C___BASICS there.
std::string ContextIds::candidateFor(std::string_view topicName) {
    std::string cleaned(topicName.substr(0, kNameCharsUsed));
    for (char& c : cleaned)
        if (!isAsciiIdentifierChar(static_cast<unsigned char>(c)))
            c = '_';
    return std::string(kPrefix) + cleaned;
}

bool ContextIds::generate(THelpDef& def, std::string_view topicName) {
    // candidateFor in upper case, made in place: only ASCII letters change.
    const std::string_view used = topicName.substr(0, kNameCharsUsed);
    char made[kPrefix.size() + kNameCharsUsed];
    std::size_t size = kPrefix.copy(made, kPrefix.size());
    for (const char ch : used) {
        const auto c = static_cast<unsigned char>(ch);
        made[size++] = isAsciiIdentifierChar(c) ? static_cast<char>(ansi::toUpper(c)) : '_';
    }
    // Taken straight into the record, which the set then points at: the
    // common case hashes the candidate once and makes no string.
    def.contextString = std::string_view(made, size);
    if (m_used.insertNew(def.contextString))
        return true;
    // The text is already in use elsewhere, so the record must not keep it; generateStrings reads
    // an empty string as none given yet.
    def.contextString.clear();
    const std::string base(made, size);
    if (m_noResolveClashes) {
        messages().error(msg::ContextClash, utf8(topicName), base, MessageService::programName());
        return false;
    }
    // A reference into the map, so the loop's progress is kept for the next clash on this base.
    // Three topics named Intro get IDH_INTRO, IDH_INTRO_00001 and IDH_INTRO_00002 when those are
    // free.
    std::uint32_t& suffix = m_nextSuffix.try_emplace(base, 1).first->second;
    std::string candidate;
    for (;; ++suffix) {
        if (suffix > kMaxSuffix) {
            messages().error(msg::TooManySameBeginning);
            return false;
        }
        candidate = formatText("%s_%.5u", base, suffix);
        if (!m_used.contains(candidate))
            break;
    }
    give(def, std::move(candidate));
    return true;
}

bool ContextIds::generateStrings(HelpTopicTable& table) {
    const HelpTopicTable::Entry* contentsEntry = table.contentsEntry();
    HelpTopicTable::Entry* contents = nullptr;
    m_used.reserve(table.size());
    for (HelpTopicTable::Entry& e : table.entries()) {
        // Set aside until the loop is done, so on a clash the other topic keeps the plain
        // candidate and the contents topic gets the suffix, if suffixes are allowed.
        if (&e == contentsEntry)
            contents = &e;
        else if (e.def.contextString.empty() && !generate(e.def, e.name))
            return false;
    }
    if (contents && contents->def.contextString.empty())
        return generate(contents->def, contents->name);
    return true;
}

} // namespace topicraft::helpgen
