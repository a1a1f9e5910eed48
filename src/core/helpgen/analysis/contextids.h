#pragma once
// Context numbers and context strings of one help build. Numbers count on
// from the starting number S in folder order (the contents topic takes S
// itself); strings are the author's, checked and kept unique, or generated
// from the topic name ("IDH_" and the cleaned first 32 characters) and made
// unique with a numbered suffix unless the settings forbid it.
//
// Texts are ANSI bytes; the messages convert them for display.

#include "core/helpgen/analysis/usedcontextstrings.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

namespace topicraft::helpgen {

class HelpTopicTable;
struct THelpDef;

class ContextIds {
public:
    static constexpr std::size_t kNameCharsUsed = 32;
    static constexpr std::uint32_t kMaxSuffix = 65535;

    ContextIds(std::uint32_t start, bool noResolveClashes)
        : m_start(start), m_next(start + 1), m_noResolveClashes(noResolveClashes) {}

    std::uint32_t start() const { return m_start; }
    // S + 1, S + 2, ... one per help topic in folder order.
    std::uint32_t takeAutomatic() { return m_next++; }
    std::uint32_t lastAutomatic() const { return m_next - 1; }

    // The ContextNumber and ContextString of a HelpTopic statement found in
    // the topic `statement` for the help topic `topic`; false after the
    // message (212, 213 and a number another topic was given; 115, 116).
    bool setExplicitNumber(THelpDef& def, std::string_view value, std::string_view statement,
                           std::string_view topic);
    bool setExplicitString(THelpDef& def, std::string_view value, std::string_view statement,
                           std::string_view topic);

    // Forgets the strings used so far (before the HelpTopic statements).
    void clearUsed() {
        m_used.clear();
        m_nextSuffix.clear();
        m_explicitNumbers.clear();
    }
    // Gives every record without a context string a generated one, in table
    // order and the contents topic last; false after the message (307, 157).
    bool generateStrings(HelpTopicTable& table);

    // "IDH_" and the first 32 characters of the name, every character but an
    // ASCII letter, digit or '_' made '_'.
    static std::string candidateFor(std::string_view topicName);

private:
    bool generate(THelpDef& def, std::string_view topicName);
    // Makes `upper` the record's context string and marks it used.
    void give(THelpDef& def, std::string upper);

    std::uint32_t m_start;
    std::uint32_t m_next;
    bool m_noResolveClashes;
    // Upper case, the records' own strings: a record gets its string once
    // (a second HelpTopic statement for a topic is refused when parsed).
    UsedContextStrings m_used;
    // Per clashing candidate, the first suffix not yet tried: suffixes below
    // it are taken for good, so a run of equal names stays linear.
    std::unordered_map<std::string, std::uint32_t> m_nextSuffix;
    // Explicit numbers and the topics that have them: a program that opens
    // help by number could reach only one of two topics sharing a number.
    std::unordered_map<std::uint32_t, std::string> m_explicitNumbers;
};

} // namespace topicraft::helpgen
