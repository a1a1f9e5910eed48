/*
 * Scans RTF byte by byte and turns it into help topics, each handed to a sink as soon as it is
 * complete. read keeps a stack of groups, whose top holds the current formatting and destination,
 * and sends text to the body, a footnote, the font table or the colour table. Body text passes
 * through two small state machines, one for hotspots (styled text followed by a hidden target) and
 * one for bitmap references in escaped braces, before it joins the current paragraph. endParagraph
 * moves that paragraph into the topic, endRow settles the table row its cells belong to, and
 * endTopic passes the topic on. Whatever ends a piece of text must first resolve the open hotspot
 * and bitmap, or their text would be lost or land in the wrong place.
 */
#include "core/hlp/rtfreader.h"

#include "core/base/ansi.h"

#include <algorithm>
#include <cctype>

namespace topicraft::hlp {

namespace {

constexpr std::size_t kMaxWord = 32;
// A reference that grows past this without its closing brace is shown as text.
constexpr std::size_t kMaxBitmapName = 260;

// Where a run of plain text stops: the bytes the loop reads for themselves.
bool isRunEnd(char c) {
    return c == '{' || c == '}' || c == '\\' || c == '\r' || c == '\n' || c == '\t';
}

bool isLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Returns -1 for anything that is not a hex digit, which read uses to tell a broken \' escape.
int hexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

std::string trimmed(std::string_view s) {
    return std::string(ansi::trimBlanks(s));
}

// Line ends, blanks, NULs and a DOS end-of-file mark are what editors and
// copies leave after a document; anything else there is text that is lost.
bool hasTextAfterEnd(std::string_view rest) {
    // The length of 6 is given because the set itself holds a NUL, which would otherwise end it.
    return rest.find_first_not_of(std::string_view(" \t\r\n\0\x1a", 6)) != std::string_view::npos;
}

// True when `word` can still become, or already is, one of the bitmap
// commands bmc, bml, bmr and their "t" forms.
bool bitmapWordPrefix(std::string_view word) {
    // The three-letter forms pass as prefixes of the four-letter ones. "b", "bm" and "BMC" pass,
    // "bmx" does not, and the empty word passes.
    if (word.size() > 4)
        return false;
    for (std::string_view command : {"bmct", "bmlt", "bmrt"})
        if (ansi::equalNoCase(word, command.substr(0, word.size())))
            return true;
    return false;
}

} // namespace

// The title is included once its footnote has been read; messages before that carry the topic
// number alone.
std::string RtfReader::where() const {
    std::string w = m_file + ", topic " + std::to_string(m_topicNumber);
    if (!m_topic.title.empty())
        w += " '" + m_topic.title + "'";
    return w;
}

bool RtfReader::read(std::string_view rtf, std::vector<HelpTopic>& topics) {
    return read(rtf, [&](HelpTopic&& t) { topics.push_back(std::move(t)); });
}

bool RtfReader::read(std::string_view rtf, const TopicSink& sink) {
    // Borrowed for the length of this call: endTopic calls through this pointer, so the sink must
    // live until read returns.
    m_sink = &sink;
    std::size_t i = 0;
    while (i < rtf.size() && (rtf[i] == ' ' || rtf[i] == '\r' || rtf[i] == '\n' || rtf[i] == '\t'))
        ++i;
    if (rtf.substr(i, 5) != "{\\rtf") {
        m_diag.error(m_file, "not an RTF file");
        return false;
    }
    m_groups.clear();
    // The bottom entry belongs to no brace and is there so that back() stays valid. The document's
    // own '{' is pushed as the second entry, which is why a size of 1 after a '}' means the
    // document has ended.
    m_groups.push_back(Group{});
    m_topic.source = m_file;
    bool tooDeep = false;
    std::size_t trailing = std::string_view::npos; // just past the document's last brace
    while (i < rtf.size()) {
        char c = rtf[i];
        if (c == '{') {
            ++i;
            if (m_groups.size() >= kMaxDepth) {
                tooDeep = true;
                break;
            }
            // The new group starts as a copy, so it inherits all formatting, and popping it brings
            // the old state back. The footnote mark is not inherited: a group nested in a footnote
            // would otherwise end it at its own brace.
            Group g = m_groups.back();
            g.footnoteOwner = false;
            m_groups.push_back(g);
        } else if (c == '}') {
            ++i;
            // Both are read before the pop, which destroys the group that holds them.
            bool endsFootnote = m_groups.back().footnoteOwner;
            Dest dest = m_groups.back().dest;
            m_groups.pop_back();
            if (endsFootnote)
                endFootnote();
            else if (dest == Dest::FontTable && m_groups.back().dest != Dest::FontTable)
                m_fontEntry = -1;
            if (m_groups.size() == 1) {
                // The document's own group closed: the file ends here.
                trailing = i;
                break;
            }
        } else if (c == '\\') {
            ++i;
            if (i >= rtf.size())
                break;
            if (isLetter(rtf[i])) {
                std::size_t start = i;
                // Letters past the limit are skipped rather than left over, as they would
                // otherwise show up as text.
                while (i < rtf.size() && isLetter(rtf[i]) && i - start < kMaxWord)
                    ++i;
                std::string_view word = rtf.substr(start, i - start);
                while (i < rtf.size() && isLetter(rtf[i]))
                    ++i; // the rest of an over-long word
                bool negative = false, hasParam = false;
                long long value = 0;
                if (i < rtf.size() && rtf[i] == '-') {
                    negative = true;
                    ++i;
                }
                while (i < rtf.size() && std::isdigit(static_cast<unsigned char>(rtf[i]))) {
                    hasParam = true;
                    // Further digits are consumed but no longer counted. The largest value is
                    // 999999999, which fits an int with either sign.
                    if (value < 100000000)
                        value = value * 10 + (rtf[i] - '0');
                    ++i;
                }
                // One blank belongs to the control word as its delimiter; a second one is text.
                if (i < rtf.size() && rtf[i] == ' ')
                    ++i;
                controlWord(word, hasParam, static_cast<int>(negative ? -value : value));
                // The bytes of \binN are data, whatever they look like:
                // braces or backslashes among them open nothing.
                if (word == "bin" && hasParam && !negative)
                    i += std::min(static_cast<std::size_t>(value), rtf.size() - i);
            } else if (rtf[i] == '\'') {
                // Both digits must be there: \'e9 gives 14 * 16 + 9 = 233. Otherwise just the
                // apostrophe is skipped, and what follows it is read as usual.
                int hi = i + 1 < rtf.size() ? hexValue(rtf[i + 1]) : -1;
                int lo = i + 2 < rtf.size() ? hexValue(rtf[i + 2]) : -1;
                if (hi >= 0 && lo >= 0) {
                    text(static_cast<unsigned char>(hi * 16 + lo));
                    i += 3;
                } else {
                    ++i;
                }
            } else if (rtf[i] == '\r' || rtf[i] == '\n') {
                // A backslash before a line end counts as \par. Of a CR LF pair the CR does this,
                // and the LF is then skipped as a bare line end, so there is one paragraph mark
                // and not two.
                ++i;
                controlWord("par", false, 0);
            } else {
                controlSymbol(rtf[i]);
                ++i;
            }
        } else if (c == '\r' || c == '\n') {
            ++i;
        } else if (c == '\t') {
            ++i;
            controlWord("tab", false, 0);
        } else {
            // Starts one past the current byte, so each turn of the loop moves on.
            std::size_t end = i + 1;
            while (end < rtf.size() && !isRunEnd(rtf[end]))
                ++end;
            textRun(rtf.substr(i, end - i));
            i = end;
        }
    }
    if (tooDeep) {
        // Returns without endTopic, so the topic being read is not handed on.
        m_diag.error(m_file, "unreadable RTF: groups nested more than " +
                                 std::to_string(kMaxDepth) + " deep");
        return false;
    }
    if (trailing != std::string_view::npos && hasTextAfterEnd(rtf.substr(trailing)))
        m_diag.warning(m_file, "text after the end of the RTF document left out");
    // The bottom entry is not a group of the document, hence the minus one. An unclosed document
    // is a warning, and its text is still used.
    if (m_groups.size() > 1)
        m_diag.warning(m_file, "unreadable RTF end: " + std::to_string(m_groups.size() - 1) +
                                   " group(s) left open");
    // endTopic may close a last paragraph, which takes its format from the top group. With one
    // default group on the stack, nothing from a group left open reaches it.
    m_groups.assign(1, Group{});
    endTopic();
    return true;
}

void RtfReader::text(unsigned char c) {
    // Bytes that only stand in for a Unicode character already handled are dropped here, whatever
    // the destination.
    if (m_unicodeSkip > 0) {
        --m_unicodeSkip;
        return;
    }
    Group& g = m_groups.back();
    switch (g.dest) {
    case Dest::Body:
        bodyChar(c);
        break;
    case Dest::Footnote:
        // Bytes past the limit are dropped without a message, and the footnote is used as far as
        // it goes.
        if (m_footnote.size() < kMaxFootnote)
            m_footnote.push_back(static_cast<char>(c));
        break;
    case Dest::FontTable:
        fontTableText(c);
        break;
    case Dest::ColourTable:
        // A semicolon ends an entry, and the next one starts again from black. One before any
        // colour therefore fills index 0, and the first real colour gets index 1.
        if (c == ';') {
            tablesChanged();
            m_colours.push_back(m_colourEntry);
            m_colourEntry = {0, 0, 0};
        }
        break;
    case Dest::Skip:
        break;
    }
}

void RtfReader::textRun(std::string_view run) {
    // Text of one state goes in whole; what changes the state on the way
    // (a pending Unicode skip, a bitmap reference, hidden text, the start
    // or end of a hotspot) takes its bytes one by one.
    while (!run.empty()) {
        const Group& g = m_groups.back();
        if (m_unicodeSkip > 0 || g.dest != Dest::Body) {
            if (g.dest == Dest::Footnote && m_unicodeSkip == 0) {
                // The inner minimum keeps the subtraction from wrapping when the footnote is
                // already full; nothing is appended then.
                m_footnote.append(
                    run.substr(0, kMaxFootnote - std::min(kMaxFootnote, m_footnote.size())));
                return;
            }
            text(static_cast<unsigned char>(run.front()));
            run.remove_prefix(1);
            continue;
        }
        // Hidden text and bitmap references can change state at any byte, so the state is looked
        // up again for each.
        if (g.chr.hidden || m_inBitmap) {
            bodyChar(static_cast<unsigned char>(run.front()));
            run.remove_prefix(1);
            continue;
        }
        // The first byte settles the hotspot state, which the rest share.
        bodyChar(static_cast<unsigned char>(run.front()));
        run.remove_prefix(1);
        while (!run.empty() && !m_inBitmap) {
            // As long as a paragraph may be split, it is split after the
            // same byte as byte by byte.
            std::size_t n = run.size();
            // Outside a hotspot the paragraph splits on the byte that takes it past the limit.
            // With two positions left before the limit the piece is three bytes long. If a hotspot
            // has already carried the paragraph past it, the piece is one byte. Inside a hotspot
            // there is no split, and the rest goes in whole.
            if (m_hot == Hot::None)
                n = std::min(n,
                             std::max<std::size_t>(
                                 1, kMaxParagraph + 1 - std::min(m_paraPositions, kMaxParagraph)));
            shownText(run.substr(0, n), m_groups.back().chr);
            run.remove_prefix(n);
        }
    }
}

void RtfReader::fontTableText(unsigned char c) {
    tablesChanged();
    // Text between entries belongs to no font and is dropped.
    if (m_fontEntry < 0)
        return;
    FontEntry& e = m_fonts[m_fontEntry];
    if (c == ';')
        m_fontEntry = -1;
    else if (e.name.size() < 64)
        e.name.push_back(static_cast<char>(c));
}

const FontLook& RtfReader::fontFor(const CharState& s) {
    // The state holds mere numbers into the font and colour tables, so an equal state gives an
    // equal look only while the tables stay the same. Code that changes a table has to call
    // tablesChanged. The result refers to m_look, which the next call may overwrite, so keep a
    // copy and not the reference.
    if (m_lookValid && m_lookState == s)
        return m_look;
    m_lookState = s;
    m_lookValid = true;
    FontLook& f = m_look;
    f = FontLook{};
    // A negative number means that no font was chosen. A number missing from the table keeps the
    // face and family of a default FontLook.
    int number = s.font < 0 ? m_defaultFont : s.font;
    auto it = m_fonts.find(number);
    if (it != m_fonts.end()) {
        std::string name = trimmed(it->second.name);
        if (!name.empty())
            f.face = name;
        f.family = it->second.family;
    }
    f.halfPoints = static_cast<std::uint8_t>(s.halfPoints);
    if (s.bold)
        f.attributes |= fontattr::kBold;
    if (s.italic)
        f.attributes |= fontattr::kItalic;
    if (s.underline)
        f.attributes |= fontattr::kUnderline;
    if (s.doubleUnderline)
        f.attributes |= fontattr::kDoubleUnderline;
    if (s.strike)
        f.attributes |= fontattr::kStrikeout;
    if (s.smallCaps)
        f.attributes |= fontattr::kSmallCaps;
    // Colour 0 is "auto"; numbers past the table fall back to it as well.
    if (s.colour > 0 && static_cast<std::size_t>(s.colour) < m_colours.size())
        f.colour = m_colours[static_cast<std::size_t>(s.colour)];
    return f;
}

// Takes one body byte through the hotspot states. Styled text moves None to Text, hidden text
// after it moves Text to Target and collects the target, and the next visible byte resolves the
// hotspot before it is added itself.
void RtfReader::bodyChar(unsigned char c) {
    const CharState& s = m_groups.back().chr;
    if (s.hidden) {
        // Hidden text names the target of the hotspot just before it; on
        // its own it is not shown.
        if (m_hot == Hot::Text || m_hot == Hot::Target) {
            // A bitmap reference still open belongs to the hotspot's text and has to be put there
            // before the target begins.
            flushBitmap(false);
            m_hot = Hot::Target;
            if (m_hotTarget.size() < 512)
                m_hotTarget.push_back(static_cast<char>(c));
        }
        return;
    }
    const bool hotStyle = s.underline || s.doubleUnderline || s.strike;
    // An escaped brace that does not start a bitmap reference is text: it
    // must not swallow the text and hotspots after it.
    if (m_inBitmap && !bitmapTakes(c, hotStyle))
        flushBitmap(false);
    // Two things end a hotspot here: visible text after its target, or unstyled text that shows
    // there is no target to come.
    if (m_hot == Hot::Target || (m_hot == Hot::Text && !hotStyle))
        resolveHotspot();
    if (hotStyle && m_hot == Hot::None) {
        m_hot = Hot::Text;
        // Index at which the hotspot's items begin; resolveHotspot later inserts the opening mark
        // there.
        m_hotStart = paragraph().items.size();
        // Double underline or strikeout makes a jump; a single underline alone makes a popup.
        m_hotJump = s.doubleUnderline || s.strike;
        m_hotTarget.clear();
    }
    appendText(c, s);
}

// Tells whether the byte can still belong to the open reference. For "{bmc a.bmp}" the letters b,
// m and c pass as a prefix, the blank passes after three letters, and anything passes after that.
// In "{note" the n fails at once, and the brace is shown as text. A change between hotspot style
// and plain style ends the reference too.
bool RtfReader::bitmapTakes(unsigned char c, bool hotStyle) const {
    const CharState& b = m_bitmapState;
    if (hotStyle != (b.underline || b.doubleUnderline || b.strike))
        return false;
    if (c == '}')
        return true;
    const std::size_t letters = static_cast<std::size_t>(
        std::find_if(m_bitmap.begin(), m_bitmap.end(), [](char k) { return !isLetter(k); }) -
        m_bitmap.begin());
    // A character that is not a letter is already in the buffer, so the command word is over.
    if (letters < m_bitmap.size())
        return true; // the file name, which may hold anything
    if (isLetter(static_cast<char>(c)))
        return bitmapWordPrefix(m_bitmap + static_cast<char>(c));
    return (c == ' ' || c == '\t') && m_bitmap.size() >= 3 && bitmapWordPrefix(m_bitmap);
}

void RtfReader::appendText(unsigned char c, const CharState& s) {
    if (m_inBitmap) {
        if (c == '}') {
            flushBitmap(true);
            return;
        }
        m_bitmap.push_back(static_cast<char>(c));
        // Without this limit an unclosed reference would go on collecting the text after it.
        if (m_bitmap.size() > kMaxBitmapName)
            flushBitmap(false);
        return;
    }
    if (c == '{') {
        m_inBitmap = true;
        m_bitmap.clear();
        // Kept so that the text can be shown in its own look if it turns out to be no reference.
        m_bitmapState = s;
        return;
    }
    const char shown = static_cast<char>(c);
    shownText(std::string_view(&shown, 1), s);
}

void RtfReader::shownText(std::string_view text, const CharState& s) {
    std::vector<ParaItem>& items = paragraph().items;
    const FontLook& f = fontFor(s);
    // Text of one look gathers in one item; a change of look, or an item of another kind in
    // between, starts a new one.
    if (items.empty() || items.back().kind != ParaItem::Kind::Text || !(items.back().font == f)) {
        ParaItem t;
        t.kind = ParaItem::Kind::Text;
        t.font = f;
        items.push_back(std::move(t));
    }
    items.back().text += text;
    // This may end the paragraph and move its items away, so it comes last: items must not be used
    // after it.
    grewParagraph(text.size());
}

void RtfReader::grewParagraph(std::size_t positions) {
    // A record counts its characters in 15 bits: a paragraph that would
    // pass that is split, rather than written with a count that is wrong.
    m_paraPositions += positions;
    // No split inside a hotspot or a bitmap reference: m_hotStart is an index into this paragraph,
    // and both marks of a hotspot must lie in the same one. The split then waits for the next text
    // after it.
    if (m_paraPositions > kMaxParagraph && m_hot == Hot::None && !m_inBitmap) {
        m_diag.warning(where(), "paragraph longer than " + std::to_string(kMaxParagraph) +
                                    " characters split");
        endParagraph();
    }
}

void RtfReader::flushBitmap(bool complete) {
    if (!m_inBitmap)
        return;
    // The flag and buffer are cleared before any text is shown. shownText can end the paragraph,
    // and endParagraph calls back here, where it must find nothing left to do.
    m_inBitmap = false;
    std::string body = m_bitmap;
    m_bitmap.clear();
    if (complete) {
        std::string_view b = body;
        std::string word;
        std::size_t k = 0;
        while (k < b.size() && isLetter(b[k]))
            word.push_back(static_cast<char>(ansi::toLower(static_cast<unsigned char>(b[k++]))));
        std::string name = trimmed(b.substr(k));
        PictureAlign align = PictureAlign::Inline;
        bool known = true;
        if (word == "bmc" || word == "bmct")
            align = PictureAlign::Inline;
        else if (word == "bml" || word == "bmlt")
            align = PictureAlign::Left;
        else if (word == "bmr" || word == "bmrt")
            align = PictureAlign::Right;
        else
            known = false;
        // The blank after the word is required, and so is a name: "{bml logo.bmp}" becomes a
        // left-aligned picture, while "{bml}" stays text.
        if (known && k < b.size() && (b[k] == ' ' || b[k] == '\t') && !name.empty()) {
            ParaItem item;
            item.kind = ParaItem::Kind::Picture;
            item.text = name;
            item.align = align;
            paragraph().items.push_back(std::move(item));
            return;
        }
    }
    // Not a bitmap reference: the braces and text are shown as they were.
    shownText("{" + body + (complete ? "}" : ""), m_bitmapState);
}

void RtfReader::resolveHotspotIfHidden() {
    // Leaves a hotspot that has no target yet open, so its hidden text may still follow.
    if (m_hot == Hot::Target)
        resolveHotspot();
}

void RtfReader::resolveHotspot() {
    if (m_hot == Hot::None)
        return;
    // Adds any unfinished reference to the hotspot's text. m_hot is still set at this point, which
    // keeps the paragraph from being split and m_hotStart from losing its meaning.
    flushBitmap(false);
    std::vector<ParaItem>& items = paragraph().items;
    std::string target = trimmed(m_hotTarget);
    const bool isHotspot = m_hot == Hot::Target && !target.empty();
    m_hot = Hot::None;
    m_hotTarget.clear();
    if (!isHotspot)
        return; // underlined or struck text, shown as such
    if (m_hotStart >= items.size()) {
        m_diag.warning(where(), "hotspot to '" + target + "' has no text; left out");
        return;
    }
    ParaItem begin;
    begin.kind = ParaItem::Kind::HotspotBegin;
    begin.jump = m_hotJump;
    // A leading '%' or '*' is a marker and not part of the target, and of the two just '%' makes
    // the hotspot plain: "%ctx>main" gives a plain hotspot to "ctx>main".
    if (target.front() == '%' || target.front() == '*') {
        begin.plain = target.front() == '%';
        target = trimmed(std::string_view(target).substr(1));
    }
    begin.text = target;
    // The underline marks the hotspot; it is not the text's own attribute.
    for (std::size_t k = m_hotStart; k < items.size(); ++k)
        items[k].font.attributes &= static_cast<std::uint8_t>(
            ~(fontattr::kUnderline | fontattr::kDoubleUnderline | fontattr::kStrikeout));
    // The opening mark goes in before the first styled item and the closing mark at the end, so
    // the hotspot's items lie between the two.
    items.insert(items.begin() + static_cast<std::ptrdiff_t>(m_hotStart), std::move(begin));
    items.push_back({ParaItem::Kind::HotspotEnd});
}

void RtfReader::endParagraph(bool inCell) {
    // Both steps can still add items, so they run before the paragraph is moved into the topic.
    resolveHotspot();
    flushBitmap(false);
    const Group& g = m_groups.back();
    // The format is the one in force at the paragraph's end, not at its first character.
    m_para.format = g.para;
    if (inCell || g.inTable) {
        // The number of finished rows is the index the current row will get if endRow accepts it.
        m_para.row = static_cast<int>(m_topic.rows.size());
        m_para.cell = m_cell;
        m_inRow = true;
    }
    // Only paragraphs at the top of the topic can be non-scrolling. The first one that scrolls, or
    // the first table cell, ends that region, and a later keepNext has no effect on it.
    m_para.nonScroll = g.keepNext && !m_topicHasScroll && m_para.row < 0;
    if (!m_para.nonScroll)
        m_topicHasScroll = true;
    m_topic.paragraphs.push_back(std::move(m_para));
    m_para = Paragraph{};
    m_paraPositions = 0;
    // An empty paragraph counts as well, so a topic of blank lines is still handed on.
    m_topicHasContent = true;
}

void RtfReader::endRow() {
    const int index = static_cast<int>(m_topic.rows.size());
    const std::size_t columns = m_row.cellRight.size();
    std::string problem;
    if (m_inRow) {
        int cells = 0;
        // The row's cell count is its highest cell number plus one. Cells 0 to 2 make three, and
        // with two boundaries that is a problem.
        for (const Paragraph& p : m_topic.paragraphs)
            if (p.row == index)
                cells = std::max(cells, p.cell + 1);
        if (columns == 0)
            problem = "has no cell boundaries (\\cellx)";
        else if (columns > TableRow::kMaxColumns)
            problem = "has " + std::to_string(columns) + " columns, more than " +
                      std::to_string(TableRow::kMaxColumns);
        else if (static_cast<std::size_t>(cells) > columns)
            problem = "has " + std::to_string(cells) + " cells but " + std::to_string(columns) +
                      " cell boundaries";
    }
    if (!problem.empty()) {
        m_diag.warning(where(), "table row " + problem + "; its cells are written as paragraphs");
        // The row's paragraphs are the last in the topic, so the walk from the end can stop at the
        // first one outside it. Their numbers must be cleared: the row is not stored, and the next
        // row will get the same index.
        for (auto p = m_topic.paragraphs.rbegin();
             p != m_topic.paragraphs.rend() && p->row == index; ++p)
            p->row = -1;
    } else if (m_inRow) {
        // Stored as a copy, so m_row keeps its boundaries for a following row.
        m_topic.rows.push_back(m_row);
    }
    m_cell = 0;
    m_inRow = false;
}

// Blank text alone does not count, but a picture, a hotspot mark or an anchor does.
bool RtfReader::hasPendingText() const {
    for (const ParaItem& item : m_para.items)
        if (item.kind != ParaItem::Kind::Text || !trimmed(item.text).empty())
            return true;
    return false;
}

void RtfReader::endTopic() {
    // Text after the last paragraph mark still belongs to the topic.
    resolveHotspot();
    flushBitmap(false);
    if (hasPendingText())
        endParagraph();
    // Comes after endParagraph, which can itself add a cell to the row.
    if (m_inRow)
        endRow();
    m_para = Paragraph{};
    // Without content there is no topic, and no number is used up.
    if (m_topicHasContent) {
        // where() needs the title and number of this topic, so it runs before the move and before
        // the count goes up.
        m_topic.source = where();
        (*m_sink)(std::move(m_topic));
        ++m_topicNumber;
    }
    m_topic = HelpTopic{};
    m_topicHasContent = false;
    m_topicHasScroll = false;
}

void RtfReader::startFootnote() {
    // A pending hotspot is settled first, so that the mark removed below does not shift items
    // under it.
    resolveHotspot();
    flushBitmap(false);
    // The footnote's mark is the character just before it in the text.
    m_footnoteMark = 0;
    std::vector<ParaItem>& items = m_para.items;
    // The mark is taken out of the text so that it is not displayed. It stays 0 if the paragraph
    // does not end in text, and endFootnote then looks in the footnote itself.
    if (!items.empty() && items.back().kind == ParaItem::Kind::Text && !items.back().text.empty()) {
        m_footnoteMark = static_cast<unsigned char>(items.back().text.back());
        items.back().text.pop_back();
        if (items.back().text.empty())
            items.pop_back();
    }
    m_footnote.clear();
}

void RtfReader::endFootnote() {
    // A view into m_footnote, which is why the value is copied before the buffer is cleared at the
    // end.
    std::string_view body = ansi::trimBlanks(m_footnote);
    unsigned char mark = m_footnoteMark;
    // The footnote usually repeats its mark, which is not part of the value: "# main_topic" gives
    // '#' and "main_topic". If the text starts with something else, the mark from the body holds
    // and the whole footnote is the value.
    if (!body.empty() && (mark == 0 || static_cast<unsigned char>(body.front()) == mark)) {
        mark = static_cast<unsigned char>(body.front());
        body = ansi::trimBlanks(body.substr(1));
    }
    std::string value(body);
    // Any footnote counts as content, even one left out below, so a topic without text still gets
    // through.
    m_topicHasContent = true;
    switch (mark) {
    case '#':
        // After the topic's first text, the string names this place in it.
        if (!m_topic.paragraphs.empty() || hasPendingText()) {
            ParaItem anchor;
            anchor.kind = ParaItem::Kind::Anchor;
            anchor.text = value;
            m_para.items.push_back(std::move(anchor));
        } else {
            m_topic.contexts.push_back(value);
        }
        break;
    case '$':
        // The first title wins; later ones are ignored.
        if (m_topic.title.empty())
            m_topic.title = value.substr(0, 255);
        break;
    case 'K': {
        std::size_t start = 0;
        // The test allows start to equal the size, as it does after a final semicolon; the empty
        // piece found there is skipped. "a;b;;c" gives a, b and c.
        while (start <= value.size()) {
            std::size_t semi = value.find(';', start);
            std::string kw = trimmed(std::string_view(value).substr(
                start, semi == std::string::npos ? std::string::npos : semi - start));
            if (kw.size() > 255) {
                m_diag.warning(where(), "keyword longer than 255 characters cut: '" +
                                            kw.substr(0, 40) + "...'");
                kw.resize(255);
            }
            if (!kw.empty())
                m_topic.keywords.push_back(kw);
            if (semi == std::string::npos)
                break;
            start = semi + 1;
        }
        break;
    }
    case '+':
        // A '+' without a sequence name still puts the topic in a sequence, the one called "auto".
        m_topic.browse = value.empty() ? "auto" : value;
        break;
    case '!':
        if (!value.empty())
            m_topic.macros.push_back(value);
        break;
    case '>': // the jumps into the topic name its window themselves
    case '@': // author's comment
    case '*': // build tags
        break;
    default:
        // A footnote with neither a mark nor any text has no character to report, so a '?' stands
        // in for it.
        m_diag.warning(where(), std::string("footnote '") + static_cast<char>(mark ? mark : '?') +
                                    "' has no meaning in a WinHelp 3.1 file; left out");
        break;
    }
    m_footnote.clear();
}

} // namespace topicraft::hlp
