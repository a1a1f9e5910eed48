/*
 * Turns topic lines and author RTF strings into calls on ITopicTextEvents. walkLine() strips the
 * line end, lets scan() split the rest into plain text and "[~...]" statements, then decides
 * whether the line ends a paragraph. readStatement() parses one statement and takes its keyword's
 * entry from a hash table kept across topics; lineStatement() or stringStatement() then acts on
 * it. The flags m_skipping and m_rawMode hold plain text back, and m_visible records that
 * something was shown. beginTopic() has to come before a topic's first walkLine(), because offsets
 * and flags carry on from line to line.
 */
#include "core/helpgen/walk/topictextwalker.h"

#include "core/base/ansi.h"
#include "core/base/messageservice.h"
#include "core/helpgen/analysis/helpbuild.h"
#include "core/helpgen/analysis/thelpdef.h"

#include <cstdlib>

namespace topicraft::helpgen {

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

// The characters of keywords in lower case, 0 for those that end one:
// digits and the letters of the ANSI code page (the characters that have a
// case).
struct KeywordCharacters {
    unsigned char lower[256] = {};
    constexpr KeywordCharacters() {
        for (int c = 0; c < 256; ++c) {
            const auto& table = ansi::detail::kCase;
            const auto i = static_cast<std::size_t>(c);
            // A letter is known by its two case forms being different. Characters such as '-' or
            // '_' have one form, stay 0 and end the keyword: "[~Jump-x]" has the keyword "Jump"
            // and the text "-x".
            if ((c >= '0' && c <= '9') || table.lower[i] != table.upper[i])
                lower[i] = table.lower[i];
        }
    }
};
constexpr KeywordCharacters kKeywordCharacters;

// Start value and prime of the 64-bit FNV-1a hash; readStatement() xors each lower-case byte in
// before it multiplies.
constexpr std::uint64_t kHashStart = 0xcbf29ce484222325ull;
constexpr std::uint64_t kHashFactor = 0x100000001b3ull;
// Has to be a power of two: keywordEntry() uses the slot count minus one as a bit mask, and
// doubling keeps that valid.
constexpr std::size_t kFirstKeywordSlots = 64;

// Takes off one "\n" or "\r\n". A "\r" without a "\n" after it stays in the content and does not
// count as a line end.
std::string_view withoutLineEnd(std::string_view line, bool& hadLineEnd) {
    hadLineEnd = !line.empty() && line.back() == '\n';
    if (hadLineEnd) {
        line.remove_suffix(1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
    }
    return line;
}

} // namespace

TopicTextWalker::TopicTextWalker(HelpBuild& build, ITopicTextEvents& out)
    : m_build(build), m_out(out) {}

// `def` is kept by pointer and has to outlive the walk of the topic. The keyword table, the list
// indent and the flags for things asked or reported once a build are left as they are.
void TopicTextWalker::beginTopic(std::string_view name, const THelpDef& def, bool hidden) {
    m_topic.assign(name);
    m_def = &def;
    m_hidden = hidden;
    m_indent = 0;
    m_lists.clear();
    m_listItemPending = false;
    m_localBullet.clear();
    m_currentTag.clear();
    m_skipping = false;
    m_rawMode = false;
    m_plainJumps = false;
    m_nextJumpPlain = false;
    m_firstLine = true;
    m_lineOffset = 0;
    m_errorOffset = 0;
    m_errorSet = false;
    m_errorLocated = false;
}

bool TopicTextWalker::walkLine(std::string_view line) {
    bool hadLineEnd = false;
    const std::string_view content = withoutLineEnd(line, hadLineEnd);
    const bool first = m_firstLine;
    // Cleared before the early return below, so that an empty line or page mark at the top also
    // uses up the first line; the scan gets the saved value back.
    m_firstLine = false;
    m_errorSet = false;
    const std::uint32_t offset = m_lineOffset;
    // The editor counts a line end as two characters, however it is stored.
    m_lineOffset += static_cast<std::uint32_t>(content.size()) + (hadLineEnd ? 2 : 0);

    m_out.lineStart();
    // Page marks are for printing. An empty line inside raw RTF stays as
    // empty as the author's block has it; elsewhere it is an empty paragraph.
    if (content.empty() ? m_rawMode
                        : content.front() == '\f' || (content.front() == '[' &&
                                                      ansi::startsWithNoCase(content, "[~PAGE]")))
        return true;

    // The offset already points at the next line, which is right for the early return above. While
    // scanning it has to be this line's start, since setError() is given sums with positions in
    // the line. After a first line "ab\r\n", a bad statement at index 1 of the second line is
    // reported at 4 + 1 = 5.
    const std::uint32_t saved = m_lineOffset;
    m_lineOffset = offset;
    m_visible = false;
    m_firstLine = first;
    const bool rawBefore = m_rawMode;
    bool lastConsumed = false, lastAlone = false;
    const bool ok = scan(content, Scan::Line, lastConsumed, lastAlone);
    m_firstLine = false;
    m_lineOffset = saved;
    if (!ok)
        return false;
    // Text shown before a statement that ends the line keeps its paragraph
    // end, also when that statement starts skipping what follows.
    if (m_skipping && !m_visible)
        return true;

    // Nothing but blanks may surround the statement: `alone` covers what follows it, m_visible
    // what was shown before it. A line "  [~X]  " whose statement was consumed thus leaves no
    // empty paragraph behind.
    const bool statementLine = lastConsumed && lastAlone && !m_visible;
    const bool inList = !m_lists.empty();
    // A pending item keeps its statement line out of the text; an item whose
    // text follows on the same line still ends its paragraph.
    const bool pendingHere = inList && m_listItemPending;
    m_listItemPending = false;
    if (!(pendingHere && !m_visible) && !statementLine)
        m_out.paragraphEnd(m_visible, inList);
    // plain() drops text in raw mode, so the whole line is copied here, line end included. Raw
    // mode has to hold both before and after the scan, which keeps the lines that switch it on or
    // off out of the copy.
    if (rawBefore && m_rawMode && !statementLine) {
        m_out.rtfSourceBegin(RtfSource::RawLines, "RTFON");
        m_out.raw(line);
        m_out.rtfSourceEnd();
    }
    return true;
}

// Nested strings come back here, so the depth limit ends macros that expand themselves: eight
// levels pass, the ninth fails. The message appears once a build; later hits return false
// silently. The name has to be on the stack before scan() runs, because stringName() reads the
// last element without a check.
bool TopicTextWalker::expandRtfString(std::string_view text, std::string_view name, bool) {
    if (m_macroDepth >= kMaxMacroDepth) {
        if (!m_macroErrorShown) {
            m_macroErrorShown = true;
            messages().error(msg::RtfNestingLimit, u8(name), kMaxMacroDepth);
        }
        return false;
    }
    ++m_macroDepth;
    m_stringNames.push_back(name);
    bool lastConsumed = false, lastAlone = false;
    const bool ok = scan(text, Scan::RtfString, lastConsumed, lastAlone);
    m_stringNames.pop_back();
    --m_macroDepth;
    return ok;
}

// `runStart` marks the beginning of the plain text not yet written, `i` the place to search on
// from. A "[" without "~" stays in the run: "a[b[~X]c" gives "a[b", the statement, then "c". The
// two results describe the last statement of a line and stay untouched when there is none.
bool TopicTextWalker::scan(std::string_view text, Scan mode, bool& lastConsumed, bool& lastAlone) {
    std::size_t runStart = 0;
    std::size_t i = 0;
    while ((i = text.find('[', i)) != std::string_view::npos) {
        if (i + 1 >= text.size() || text[i + 1] != '~') {
            ++i;
            continue;
        }
        if (i + 2 < text.size() && text[i + 2] == '~') {
            // "[~~" is the way to write "[~" as text.
            plain(text.substr(runStart, i + 2 - runStart), mode);
            // The run just written ended with "[~"; skipping three characters drops the second
            // tilde, so "a[~~b" is written as "a[~" and "b".
            i += 3;
            runStart = i;
            continue;
        }
        // The text before a statement goes out first, while the old skipping and raw state still
        // applies to it.
        plain(text.substr(runStart, i - runStart), mode);
        Statement st;
        if (!readStatement(text, i, st)) {
            const int shown = static_cast<int>(std::min(text.size(), kMessageLineLength));
            if (mode == Scan::Line) {
                messages().error(msg::InvalidHelpStatement, u8(m_topic), shown, u8(text));
                setError(m_lineOffset + static_cast<std::uint32_t>(i));
            } else {
                messages().error(msg::RtfInvalidEmbedded, u8(stringName()), shown, u8(text));
            }
            return false;
        }
        if (mode == Scan::Line) {
            bool consumed = false;
            if (!lineStatement(st, consumed)) {
                // Has no effect when the statement's handler has already set a more exact
                // position.
                setError(m_lineOffset + static_cast<std::uint32_t>(st.start));
                return false;
            }
            lastConsumed = consumed;
            lastAlone = st.alone;
        } else if (!stringStatement(st)) {
            return false;
        }
        i = st.end;
        runStart = i;
    }
    plain(text.substr(runStart), mode);
    return true;
}

// `at` is the index of the "[". Fails when no keyword character follows "[~", as in "[~ x]", or
// when no closing bracket is found. "[~Jump  a\]b ]" gives the keyword "Jump" and the text "a]b".
bool TopicTextWalker::readStatement(std::string_view text, std::size_t at, Statement& st) {
    std::size_t i = at + 2;
    const std::size_t keywordStart = i;
    std::uint64_t hash = kHashStart;
    while (i < text.size()) {
        const unsigned char c = kKeywordCharacters.lower[static_cast<unsigned char>(text[i])];
        if (c == 0)
            break;
        hash = (hash ^ c) * kHashFactor;
        ++i;
    }
    if (i == keywordStart)
        return false;
    st.written = text.substr(keywordStart, i - keywordStart);
    while (i < text.size() && isBlank(text[i]))
        ++i;
    st.textStart = i;
    // The text is a piece of the line unless a "\]" in it has to lose its
    // backslash.
    const char* const data = text.data();
    std::size_t run = i;
    bool unescaped = false;
    for (;; ++i) {
        if (i >= text.size())
            return false; // a statement ends on its line
        if (data[i] == ']')
            break;
        // A backslash that is not directly before "]" stays in the text, so RTF control words pass
        // unchanged.
        if (data[i] == '\\' && i + 1 < text.size() && data[i + 1] == ']') {
            if (!unescaped) {
                st.unescaped.clear();
                unescaped = true;
            }
            st.unescaped.append(data + run, i - run);
            ++i;
            run = i; // the bracket begins the next run
        }
    }
    std::string_view body;
    if (unescaped) {
        st.unescaped.append(data + run, i - run);
        body = st.unescaped;
    } else {
        body = text.substr(st.textStart, i - st.textStart);
    }
    while (!body.empty() && isBlank(body.back()))
        body.remove_suffix(1);
    // May point into st.unescaped, which is why a Statement cannot be copied and its buffer must
    // not change from here on.
    st.text = body;
    st.start = at;
    st.end = i + 1;
    st.atLineStart = at == 0;
    st.alone = true;
    for (std::size_t j = st.end; j < text.size(); ++j)
        if (!isBlank(text[j])) {
            st.alone = false;
            break;
        }
    // Entries are held by unique_ptr, so this pointer and the keyword view stay valid when
    // m_keywords grows.
    st.entry = &keywordEntry(st.written, hash);
    st.keyword = st.entry->keyword;
    return true;
}

// Finds the entry by linear probing or creates it. `hash` has to come from the lower-case bytes of
// `written`, as readStatement() computes it, or the same keyword in another case would get a
// second entry.
const TopicTextWalker::KeywordEntry& TopicTextWalker::keywordEntry(std::string_view written,
                                                                   std::uint64_t hash) {
    const auto same = [written](const std::string& lower) {
        if (lower.size() != written.size())
            return false;
        for (std::size_t k = 0; k < lower.size(); ++k)
            if (static_cast<char>(
                    kKeywordCharacters.lower[static_cast<unsigned char>(written[k])]) != lower[k])
                return false;
        return true;
    };
    if (m_keywordSlots.empty())
        m_keywordSlots.assign(kFirstKeywordSlots, 0);
    std::size_t mask = m_keywordSlots.size() - 1;
    std::size_t slot = hash & mask;
    for (; m_keywordSlots[slot] != 0; slot = (slot + 1) & mask) {
        const KeywordEntry& e = *m_keywords[m_keywordSlots[slot] - 1];
        // Different keywords can share a hash, so the characters decide.
        if (e.hash == hash && same(e.keyword))
            return e;
    }
    auto fresh = std::make_unique<KeywordEntry>();
    fresh->keyword = ansi::lower(written);
    fresh->hash = hash;
    classify(*fresh);
    m_keywords.push_back(std::move(fresh));
    // With 64 slots, 32 keywords fit and take the free slot the probe ended on. The 33rd doubles
    // the table to 128, which makes that slot meaningless, so every keyword is placed anew. The
    // free half also guarantees that the probe ends.
    if (2 * m_keywords.size() <= m_keywordSlots.size()) {
        m_keywordSlots[slot] = static_cast<std::uint32_t>(m_keywords.size());
    } else {
        // The slots stay at most half full.
        m_keywordSlots.assign(2 * m_keywordSlots.size(), 0);
        mask = m_keywordSlots.size() - 1;
        for (std::size_t k = 0; k < m_keywords.size(); ++k) {
            std::size_t s = m_keywords[k]->hash & mask;
            while (m_keywordSlots[s] != 0)
                s = (s + 1) & mask;
            m_keywordSlots[s] = static_cast<std::uint32_t>(k + 1);
        }
    }
    return *m_keywords.back();
}

// RTF strings are written whatever m_skipping and m_rawMode say; these two concern topic lines.
void TopicTextWalker::plain(std::string_view text, Scan mode) {
    if (text.empty())
        return;
    if (mode == Scan::RtfString) {
        m_out.raw(text);
        return;
    }
    if (m_skipping || m_rawMode)
        return;
    m_out.text(text);
    note(text);
}

void TopicTextWalker::note(std::string_view shown) {
    if (m_visible)
        return;
    for (char c : shown)
        if (!isBlank(c)) {
            m_visible = true;
            return;
        }
}

// The first position set for a line wins, so a handler's exact place is not overwritten by scan()
// with the statement's start.
void TopicTextWalker::setError(std::uint32_t offset) {
    if (m_errorSet)
        return;
    m_errorSet = true;
    m_errorOffset = offset;
}

std::string TopicTextWalker::u8(std::string_view ansi) const {
    return ansi::toUtf8(ansi);
}

// A missing value and the parser's kInvalid mark both come back as nullopt.
std::optional<std::string> TopicTextWalker::lookup(std::string_view type, std::string_view name,
                                                   std::string_view parameter) const {
    std::optional<std::string> v = m_build.rtfMacros.valueOf(type, name, parameter);
    if (v && *v == tcml::StatementParser::kInvalid)
        return std::nullopt;
    return v;
}

bool TopicTextWalker::isKnownWindow(std::string_view name) const {
    return ansi::equalNoCase(name, "MAIN") || lookup("definewin", name, "title").has_value();
}

// The whole text has to be a number: "12pt" fails because strtod stops at the "p". The comparison
// with itself rejects NaN, the bounds reject infinity. `value` may be changed even when the result
// is false.
bool TopicTextWalker::numberValue(std::string_view text, double& value) const {
    const std::string s(ansi::trimBlanks(text));
    if (s.empty())
        return false;
    char* end = nullptr;
    value = std::strtod(s.c_str(), &end);
    // Beyond this no RTF number holds the result.
    return end && *end == '\0' && value == value && value < 1e9 && value > -1e9;
}

// Empty text means the topic being walked. The result is null when the named topic is not found.
const THelpDef* TopicTextWalker::topicOrCurrent(std::string_view text) const {
    if (text.empty())
        return m_def;
    return m_build.topics.find(ansi::trimBlanks(text));
}

int TopicTextWalker::levelIndent() const {
    return m_lists.empty() ? 0 : m_lists.back().indent;
}

} // namespace topicraft::helpgen
