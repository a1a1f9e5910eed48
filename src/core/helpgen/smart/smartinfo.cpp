/*
 * Turns the result of an attribute analysis into a flat run of 16-bit words and counted texts, and
 * back. Nothing in the bytes names a field, so the order of calls in encodeSmartInfo and encodeDef
 * is the format, and SmartInfoReader::header and decodeDef must read in that same order. An
 * Encoder appends to the caller's string and remembers a text that was too long; a Decoder walks a
 * view and reports a short read. decodeSmartInfo is a loop over SmartInfoReader: header first,
 * which sets the position and the topic count, then next until done.
 */
#include "core/helpgen/smart/smartinfo.h"

#include "core/base/littleendian.h"
#include "core/helpgen/analysis/rtfescape.h"

#include <algorithm>
#include <cstdint>

namespace topicraft::helpgen {

namespace {

// Stands where a length would, so a present text has at most 65534 bytes. An empty text has length
// 0 and stays distinct from an absent one.
constexpr std::uint16_t kAbsent = 0xFFFF;

// Only text() can fail, and the failure is kept instead of returned, so a long chain of calls
// needs one check of ok() at its end.
class Encoder {
public:
    explicit Encoder(std::string& out) : m_out(out) {}
    void word(std::uint16_t v) {
        // Low byte first, whatever the machine's own order: 0x0102 goes out as 02 01.
        m_out += static_cast<char>(v & 0xFF);
        m_out += static_cast<char>(v >> 8);
    }
    void flag(bool on) { word(on ? 1 : 0); }
    void signedWord(std::int16_t v) { word(static_cast<std::uint16_t>(v)); }
    void text(std::string_view s) {
        // A length of 0xFFFF would read back as absent, so it is refused along with anything
        // longer. Nothing is written in its place, so the bytes are of no use once ok() is false.
        if (s.size() >= kAbsent) {
            m_ok = false;
            return;
        }
        word(static_cast<std::uint16_t>(s.size()));
        m_out += s;
    }
    // `Optional`: std::optional<std::string> or OptionalText.
    template <class Optional> void optionalText(const Optional& s) {
        if (s)
            text(*s);
        else
            word(kAbsent);
    }
    void longWord(std::uint32_t v) {
        // Low word first, so that the four bytes together are little-endian too.
        word(static_cast<std::uint16_t>(v & 0xFFFF));
        word(static_cast<std::uint16_t>(v >> 16));
    }
    bool ok() const { return m_ok; }

private:
    std::string& m_out;
    bool m_ok = true;
};

// m_pos never passes the end of m_in, which is why the length checks can subtract without
// wrapping. The decoder holds only a view, so the bytes must outlive it.
class Decoder {
public:
    explicit Decoder(std::string_view in) : m_in(in) {}
    std::size_t left() const { return m_in.size() - m_pos; }
    std::size_t consumed() const { return m_pos; }
    bool word(std::uint16_t& v) {
        if (m_in.size() - m_pos < 2)
            return false;
        v = getWord(reinterpret_cast<const unsigned char*>(m_in.data() + m_pos));
        m_pos += 2;
        return true;
    }
    bool flag(bool& on) {
        std::uint16_t v;
        if (!word(v))
            return false;
        on = v != 0;
        return true;
    }
    bool signedWord(std::int16_t& v) {
        std::uint16_t u;
        if (!word(u))
            return false;
        v = static_cast<std::int16_t>(u);
        return true;
    }
    // The texts are assigned in place: a string that already holds one
    // keeps its room.
    template <class Optional> bool optionalText(Optional& s, std::size_t capacity = SIZE_MAX) {
        std::string_view v;
        bool present = false;
        if (!counted(v, present, capacity))
            return false;
        if (!present)
            s.reset();
        else if (s)
            s->assign(v);
        else
            s.emplace(v);
        return true;
    }
    // RareText, ContextString: assigned from the bytes in the file.
    template <class Text> bool text(Text& s, std::size_t capacity = SIZE_MAX) {
        std::string_view v;
        bool present = false;
        if (!counted(v, present, capacity))
            return false;
        s = v;
        return true;
    }
    bool text(std::string& s, std::size_t capacity = SIZE_MAX) {
        std::string_view v;
        bool present = false;
        if (!counted(v, present, capacity))
            return false;
        s.assign(v);
        return true;
    }
    bool longWord(std::uint32_t& v) {
        std::uint16_t lo, hi;
        if (!word(lo) || !word(hi))
            return false;
        v = static_cast<std::uint32_t>(lo) | (static_cast<std::uint32_t>(hi) << 16);
        return true;
    }

private:
    // Reads a count and its bytes for the text readers. An absent text is a success with an empty
    // view and `present` false: optionalText() then resets its target, while text() makes no
    // difference between absent and empty.
    bool counted(std::string_view& v, bool& present, std::size_t capacity) {
        std::uint16_t n;
        if (!word(n))
            return false;
        present = n != kAbsent;
        v = {};
        if (!present)
            return true;
        if (m_in.size() - m_pos < n)
            return false;
        // A field holds capacity - 1 characters and its terminator.
        const std::size_t keep = capacity == SIZE_MAX ? n : std::min<std::size_t>(n, capacity - 1);
        v = m_in.substr(m_pos, keep);
        // The position moves by the full count even when the view was cut, or the next field would
        // be read from the middle of this one. With capacity 80 and a count of 100, 79 bytes are
        // kept and 100 are passed over.
        m_pos += n;
        return true;
    }

    std::string_view m_in;
    std::size_t m_pos = 0;
};

// The file holds titles, keywords, macros and visible jump texts RTF-escaped,
// as the builds that wrote the first such files kept them.
OptionalText escaped(const OptionalText& text) {
    return text ? OptionalText(escapeRtf(*text)) : std::nullopt;
}

// `read` is the result of the very call that fills `text`. As `text` is a reference, the order in
// which the two arguments are evaluated does not matter: the body looks at it after the read. A
// failed read passes through without unescaping.
bool unescaped(bool read, TopicTitle& text) {
    if (read)
        text = unescapeRtf(text.str());
    return read;
}

bool unescaped(bool read, OptionalText& text) {
    if (read && text)
        *text = unescapeRtf(*text);
    return read;
}

// A field added or moved here needs the same change in decodeDef and in kMinEntryBytes. What is
// escaped here must be unescaped there, field by field.
void encodeDef(Encoder& e, const THelpDef& d) {
    e.text(escapeRtf(d.title));
    e.text(d.contextString);
    e.optionalText(escaped(d.keywords));
    e.optionalText(escaped(d.rare().macros));
    e.text(d.browse);
    e.flag(d.topicNameIsNotAKeyword);
    e.flag(d.skipMeansHide);
    e.flag(d.useNonScrollingTitle);
    e.text(d.rare().skipIfTag);
    e.text(d.rare().skipIfNotTag);
    e.optionalText(escaped(d.rare().visibleJumpText));
    e.optionalText(d.rare().jumpWin);
    e.optionalText(d.rare().rtfBeforeTitle);
    e.optionalText(d.rare().rtfAfterTitle);
    e.optionalText(d.rare().rtfReplaceTitle);
    e.longWord(d.contextNumber);
    e.flag(d.hasHelpTopic);
    e.flag(d.noTopicTitleAtTop);
    e.flag(d.forcedPopup);
}

// The fewest bytes an entry takes: a name and five texts (a count each),
// seven absent texts (a word each), six flags and the context number.
constexpr std::size_t kMinEntryBytes = 2 + 5 * 2 + 7 * 2 + 6 * 2 + 4;

bool decodeDef(Decoder& d, THelpDef& r) {
    // The rare texts come apart, and take a block only when one is there.
    THelpDefRare x;
    // The && chain gives the left-to-right order the format needs and stops at the first short
    // read. Capacities count a terminator, hence the + 1: a browse text of exactly kMaxBrowse
    // characters is kept whole.
    const bool ok = unescaped(d.text(r.title), r.title) &&
                    d.text(r.contextString, THelpDef::kMaxContextString + 1) &&
                    unescaped(d.optionalText(r.keywords), r.keywords) &&
                    unescaped(d.optionalText(x.macros), x.macros) &&
                    d.text(r.browse, THelpDef::kMaxBrowse + 1) &&
                    d.flag(r.topicNameIsNotAKeyword) && d.flag(r.skipMeansHide) &&
                    d.flag(r.useNonScrollingTitle) && d.text(x.skipIfTag, THelpDef::kMaxTag + 1) &&
                    d.text(x.skipIfNotTag, THelpDef::kMaxTag + 1) &&
                    unescaped(d.optionalText(x.visibleJumpText), x.visibleJumpText) &&
                    d.optionalText(x.jumpWin) && d.optionalText(x.rtfBeforeTitle) &&
                    d.optionalText(x.rtfAfterTitle) && d.optionalText(x.rtfReplaceTitle) &&
                    d.longWord(r.contextNumber) && d.flag(r.hasHelpTopic) &&
                    d.flag(r.noTopicTitleAtTop) && d.flag(r.forcedPopup);
    // After a short read the rare texts of `r` are left alone, though its other fields may already
    // be overwritten.
    if (ok)
        r.setRare(std::move(x));
    return ok;
}

} // namespace

bool encodeSmartInfo(const SmartInfo& s, std::string& out) {
    out.clear();
    // The count is stored as one word, so 65535 topics are the most that fit; with more, `out`
    // stays empty.
    if (s.topics.size() > 0xFFFF)
        return false;
    Encoder e(out);
    e.flag(s.removeBrowse);
    e.flag(s.generateInc);
    e.flag(s.fontStandard);
    e.text(s.tagList);
    e.text(s.contentsTopicName);
    e.text(s.customHpjFile);
    e.text(s.forcedCompiler);
    e.optionalText(s.rtfBeforeTopicTitles);
    e.optionalText(s.listBulletRtf);
    e.optionalText(s.rtfAfterTopicTitles);
    e.optionalText(s.customRtfHeaderInfo);
    e.flag(s.applyMarginsToTitles);
    e.flag(s.useNonScrollingTitles);
    e.flag(s.noTopicTitlesAtTop);
    e.flag(s.topicNamesAreNotKeywords);
    e.flag(s.browseGroupsDefined);
    e.word(s.startingContextNumber);
    e.flag(s.noKeywordsTitleForForcedPopups);
    e.flag(s.noResolveContextClashes);
    // header() reads these seven back one by one in the same order.
    for (std::int16_t v : {s.tabStops, s.listIndent, s.leftMargin, s.rightMargin, s.lineSpacing,
                           s.spacingBeforeParas, s.spaceLineSpacing})
        e.signedWord(v);
    e.word(static_cast<std::uint16_t>(s.topics.size()));
    for (const auto& [name, def] : s.topics) {
        e.text(name);
        encodeDef(e, def);
    }
    // False here leaves the bytes written so far in `out`, so the caller must go by the result and
    // not by whether `out` is empty.
    return e.ok();
}

// Fields go straight into `s` as they are read, so after a short read it holds a mix of new and
// earlier values.
bool SmartInfoReader::header(SmartInfo& s) {
    Decoder d(m_in);
    std::uint16_t count = 0;
    const bool ok =
        d.flag(s.removeBrowse) && d.flag(s.generateInc) && d.flag(s.fontStandard) &&
        d.text(s.tagList, SmartInfo::kTagListCapacity) &&
        d.text(s.contentsTopicName, SmartInfo::kContentsCapacity) &&
        d.text(s.customHpjFile, SmartInfo::kPathCapacity) &&
        d.text(s.forcedCompiler, SmartInfo::kPathCapacity) &&
        d.optionalText(s.rtfBeforeTopicTitles) && d.optionalText(s.listBulletRtf) &&
        d.optionalText(s.rtfAfterTopicTitles) && d.optionalText(s.customRtfHeaderInfo) &&
        d.flag(s.applyMarginsToTitles) && d.flag(s.useNonScrollingTitles) &&
        d.flag(s.noTopicTitlesAtTop) && d.flag(s.topicNamesAreNotKeywords) &&
        d.flag(s.browseGroupsDefined) && d.word(s.startingContextNumber) &&
        d.flag(s.noKeywordsTitleForForcedPopups) && d.flag(s.noResolveContextClashes) &&
        d.signedWord(s.tabStops) && d.signedWord(s.listIndent) && d.signedWord(s.leftMargin) &&
        d.signedWord(s.rightMargin) && d.signedWord(s.lineSpacing) &&
        d.signedWord(s.spacingBeforeParas) && d.signedWord(s.spaceLineSpacing) && d.word(count);
    m_pos = d.consumed();
    // After a failed header the count is 0, so next() refuses and done() is true. That looks like
    // a file without topics, so the result of header() has to be checked first.
    m_left = ok ? count : 0;
    return ok;
}

// An entry takes at least 42 bytes: with 420 bytes left and a count of 60000 the answer is 10. The
// bound shrinks as next() moves on.
std::size_t SmartInfoReader::topicsBound() const {
    return std::min<std::size_t>(m_left, (m_in.size() - m_pos) / kMinEntryBytes);
}

bool SmartInfoReader::next(std::string& name, THelpDef& def) {
    if (m_left == 0)
        return false;
    Decoder d(m_in.substr(m_pos));
    if (!d.text(name, SmartInfo::kNameCapacity) || !decodeDef(d, def))
        return false;
    // Position and count move only after a whole entry was read, so a failed call leaves the
    // reader where it was. done() tells the end of the topics from a short read.
    m_pos += d.consumed();
    --m_left;
    return true;
}

// The topics are cleared only once the header was read. A short read later leaves those decoded so
// far in `s`, and bytes after the last counted topic are not looked at.
bool decodeSmartInfo(std::string_view bytes, SmartInfo& s) {
    SmartInfoReader reader(bytes);
    if (!reader.header(s))
        return false;
    s.topics.clear();
    s.topics.reserve(reader.topicsBound());
    while (!reader.done()) {
        std::pair<std::string, THelpDef> entry;
        if (!reader.next(entry.first, entry.second))
            return false;
        s.topics.push_back(std::move(entry));
    }
    return true;
}

} // namespace topicraft::helpgen
