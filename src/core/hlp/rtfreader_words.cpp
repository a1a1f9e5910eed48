// What the control words and symbols of the help RTF do: destinations first,
// then one table entry per word of the text.
#include "core/hlp/rtfreader.h"

#include <algorithm>
#include <array>

namespace topicraft::hlp {

namespace {

// Destinations whose text is not part of the help text.
constexpr std::string_view kSkipped[] = {"stylesheet",
                                         "info",
                                         "pict",
                                         "object",
                                         "header",
                                         "footer",
                                         "headerl",
                                         "headerr",
                                         "footerl",
                                         "footerr",
                                         "fldinst",
                                         "filetbl",
                                         "listtable",
                                         "listoverridetable",
                                         "revtbl",
                                         "xe",
                                         "tc",
                                         "private",
                                         "generator",
                                         "themedata",
                                         "latentstyles",
                                         "datastore",
                                         "rsidtbl",
                                         "xmlnstbl",
                                         "colorschememapping",
                                         "mmathPr",
                                         "annotation",
                                         "atnid",
                                         "atnauthor",
                                         "bkmkstart",
                                         "bkmkend",
                                         "field"};

} // namespace

// Symbols that stand for a shown character go through text() like any other byte, so an escaped
// brace takes the same path as plain text. What falls to the default case is dropped without a
// finding.
void RtfReader::controlSymbol(char c) {
    switch (c) {
    case '\\':
    case '{':
    case '}':
        text(static_cast<unsigned char>(c));
        // An escaped brace in the body may open or close a bitmap reference.
        break;
    case '~':
        // 0xA0 is the no-break space of the Windows code page, so this blank stays distinct from a
        // plain one. The no-break hyphen below has no such byte and becomes an ordinary '-'.
        text(0xA0);
        break;
    case '_':
        text('-');
        break;
    case '*':
        // This covers the rest of the group unless a destination word follows. controlWord() tries
        // destinationWord() before it looks at dest, so fonttbl or colortbl still replaces Skip,
        // while footnote needs Body and stays skipped.
        m_groups.back().dest = Dest::Skip;
        break;
    default:
        break; // \- optional hyphen, \| \: and the rest carry nothing shown
    }
}

// Needs at least one open group, as it works on the innermost. The reference g is handed on to the
// word's action, so no action may push to or pop from m_groups before it is done with g.
void RtfReader::controlWord(std::string_view w, bool hasParam, int param) {
    Group& g = m_groups.back();
    // This has to come before destinationWord(), which sets the group to Skip and would hide that
    // the picture stood in the body. A picture inside an already skipped group or a footnote gives
    // no warning.
    if (w == "pict" && g.dest == Dest::Body)
        m_diag.warning(where(), "picture embedded in the RTF left out; name a .BMP file with "
                                "{bmc file} instead");
    if (destinationWord(g, w))
        return;
    switch (g.dest) {
    case Dest::Skip:
        return;
    case Dest::FontTable:
        fontTableWord(w, hasParam, param);
        return;
    case Dest::ColourTable:
        colourTableWord(w, param);
        return;
    case Dest::Body:
    case Dest::Footnote:
        if (const TextWord* word = textWord(w))
            word->act(*this, g, WordParam{hasParam, param});
        return;
    }
}

// Changes only the destination of the group it is given. It is tried whatever that destination is
// now, so a table or skipped part is recognised inside any group.
bool RtfReader::destinationWord(Group& g, std::string_view w) {
    if (std::find(std::begin(kSkipped), std::end(kSkipped), w) != std::end(kSkipped)) {
        g.dest = Dest::Skip;
        return true;
    }
    if (w == "fonttbl") {
        g.dest = Dest::FontTable;
        return true;
    }
    if (w == "colortbl") {
        g.dest = Dest::ColourTable;
        // A new colour table replaces the old one as a whole, so the kept look is dropped along
        // with the colours it was made from. Fonts differ: fonttbl clears nothing, and its entries
        // are replaced one by one as their numbers come up again.
        tablesChanged();
        m_colours.clear();
        m_colourEntry = {0, 0, 0};
        return true;
    }
    if (w == "footnote") {
        // Only the body can start a footnote. One inside another footnote would share the single
        // m_footnote buffer, so it is skipped, as is one inside a group that is skipped already.
        if (g.dest == Dest::Body) {
            startFootnote();
            g.dest = Dest::Footnote;
            g.footnoteOwner = true;
        } else {
            g.dest = Dest::Skip;
        }
        return true;
    }
    return false;
}

// Works as a small state machine: \f with a number picks the entry, and the family words after it
// fill that entry in. For \f1\froman, entry 1 is created as Swiss and then turned to Roman. Other
// words leave the entry as it is.
void RtfReader::fontTableWord(std::string_view w, bool hasParam, int param) {
    tablesChanged();
    if (w == "f" && hasParam) {
        m_fontEntry = param;
        // A number seen before starts over with an empty name and the Swiss family, so nothing of
        // the earlier definition is left in the new one.
        m_fonts[param] = FontEntry{};
        return;
    }
    // m_fontEntry starts at -1, so a family word ahead of the first \f has no entry to change and
    // is ignored.
    if (m_fontEntry < 0)
        return;
    FontEntry& e = m_fonts[m_fontEntry];
    if (w == "froman")
        e.family = FontFamily::Roman;
    else if (w == "fswiss" || w == "fnil" || w == "ftech")
        e.family = FontFamily::Swiss;
    else if (w == "fmodern")
        e.family = FontFamily::Modern;
    else if (w == "fscript")
        e.family = FontFamily::Script;
    else if (w == "fdecor")
        e.family = FontFamily::Decorative;
}

// Sets one component of the entry being built and adds nothing to m_colours itself. The value is
// clamped before it is narrowed: 300 becomes 255, where a bare cast would wrap it to 44, and -5
// becomes 0.
void RtfReader::colourTableWord(std::string_view w, int param) {
    auto v = static_cast<std::uint8_t>(std::clamp(param, 0, 255));
    if (w == "red")
        m_colourEntry[0] = v;
    else if (w == "green")
        m_colourEntry[1] = v;
    else if (w == "blue")
        m_colourEntry[2] = v;
}

void RtfReader::breakItem(ParaItem::Kind kind) {
    // The open hotspot and bitmap reference are settled before the item is pushed, so that
    // anything they still add to the paragraph stands ahead of the break. The break then counts as
    // one position, like a character.
    resolveHotspotIfHidden();
    flushBitmap(false);
    paragraph().items.push_back({kind});
    grewParagraph(1);
}

// Looks a word up by binary search and returns null for one that is not in the table, which
// controlWord() ignores. The result points into a static table, so it stays valid for good. The
// actions are lambdas written inside a member function, which is why they may touch the reader's
// private members.
const RtfReader::TextWord* RtfReader::textWord(std::string_view w) {
    using P = WordParam;
    using R = RtfReader;
    static constexpr auto kWords = [] {
        // A footnote's text is one line: its paragraph ends become blanks.
        constexpr auto paragraphEnd = [](R& r, Group& g, P) {
            if (g.dest == Dest::Body)
                r.endParagraph();
            else
                r.m_footnote.push_back(' ');
        };
        std::array words{
            // Character formatting.
            TextWord{"plain", [](R&, Group& g, P) { g.chr = CharState{}; }},
            TextWord{"b", [](R&, Group& g, P p) { g.chr.bold = p.on(); }},
            TextWord{"i", [](R&, Group& g, P p) { g.chr.italic = p.on(); }},
            TextWord{"ul", [](R&, Group& g, P p) { g.chr.underline = p.on(); }},
            TextWord{"uldb", [](R&, Group& g, P p) { g.chr.doubleUnderline = p.on(); }},
            TextWord{"ulnone",
                     [](R&, Group& g, P) { g.chr.underline = g.chr.doubleUnderline = false; }},
            TextWord{"strike", [](R&, Group& g, P p) { g.chr.strike = p.on(); }},
            TextWord{"scaps", [](R&, Group& g, P p) { g.chr.smallCaps = p.on(); }},
            TextWord{"v", [](R&, Group& g, P p) { g.chr.hidden = p.on(); }},
            TextWord{"f",
                     [](R&, Group& g, P p) {
                         if (p.has)
                             g.chr.font = p.value;
                     }},
            TextWord{"fs",
                     [](R&, Group& g, P p) {
                         // The size is in half points: \fs24 is 12 points, and the clamp keeps it
                         // between 1 and 127.5 points. Without a number the size stays as it was.
                         if (p.has)
                             g.chr.halfPoints = std::clamp(p.value, 2, 255);
                     }},
            TextWord{"cf",
                     [](R&, Group& g, P p) {
                         if (p.has)
                             g.chr.colour = std::max(p.value, 0);
                     }},
            TextWord{"deff",
                     [](R& r, Group&, P p) {
                         if (p.has) {
                             // Text whose font is -1 takes this default, so a look kept from
                             // before could name the wrong font once it changes.
                             r.m_defaultFont = p.value;
                             r.tablesChanged();
                         }
                     }},
            // Paragraph formatting.
            TextWord{"pard",
                     [](R&, Group& g, P) {
                         // Assigning a fresh format also clears the tab stops. The three fields
                         // after it live in the group, outside ParagraphFormat, and so need their
                         // own reset. Character formatting is left alone; \plain resets that.
                         g.para = ParagraphFormat{};
                         g.keepNext = false;
                         g.inTable = false;
                         g.pendingTab = TabType::Left;
                     }},
            TextWord{"li", [](R&, Group& g, P p) { g.para.leftIndent = p.value; }},
            TextWord{"ri", [](R&, Group& g, P p) { g.para.rightIndent = p.value; }},
            TextWord{"fi", [](R&, Group& g, P p) { g.para.firstIndent = p.value; }},
            TextWord{"sb", [](R&, Group& g, P p) { g.para.spaceBefore = p.value; }},
            TextWord{"sa", [](R&, Group& g, P p) { g.para.spaceAfter = p.value; }},
            TextWord{"sl", [](R&, Group& g, P p) { g.para.lineSpacing = p.value; }},
            TextWord{"ql", [](R&, Group& g, P) { g.para.alignment = Alignment::Left; }},
            TextWord{"qj", [](R&, Group& g, P) { g.para.alignment = Alignment::Left; }},
            TextWord{"qr", [](R&, Group& g, P) { g.para.alignment = Alignment::Right; }},
            TextWord{"qc", [](R&, Group& g, P) { g.para.alignment = Alignment::Center; }},
            TextWord{"keep", [](R&, Group& g, P p) { g.para.noWrap = p.on(); }},
            TextWord{"keepn", [](R&, Group& g, P p) { g.keepNext = p.on(); }},
            TextWord{"tqr", [](R&, Group& g, P) { g.pendingTab = TabType::Right; }},
            TextWord{"tqc", [](R&, Group& g, P) { g.pendingTab = TabType::Center; }},
            TextWord{"tx",
                     [](R&, Group& g, P p) {
                         if (!p.has)
                             return;
                         // Tab stops past the 64th are dropped, which bounds the list on any
                         // input.
                         if (g.para.tabs.size() < 64)
                             g.para.tabs.push_back({p.value, g.pendingTab});
                         // A tab type holds for one stop only, even a dropped one:
                         // \tqr\tx1440\tx2880 gives a right tab at 1440 and a left tab at 2880.
                         g.pendingTab = TabType::Left;
                     }},
            // Breaks and special characters.
            TextWord{"par", paragraphEnd},
            TextWord{"sect", paragraphEnd},
            TextWord{"line",
                     [](R& r, Group& g, P) {
                         if (g.dest == Dest::Body)
                             r.breakItem(ParaItem::Kind::LineBreak);
                     }},
            TextWord{"tab",
                     [](R& r, Group& g, P) {
                         if (g.dest == Dest::Body)
                             r.breakItem(ParaItem::Kind::Tab);
                         else
                             r.m_footnote.push_back(' ');
                     }},
            TextWord{"page",
                     [](R& r, Group& g, P) {
                         if (g.dest == Dest::Body)
                             r.endTopic();
                     }},
            TextWord{"u",
                     [](R& r, Group&, P p) {
                         if (!p.has)
                             return;
                         // RTF writes the code as a signed 16-bit number, so those above 32767
                         // arrive negative: -10179 becomes 55357. Codes below 256 are passed on as
                         // that byte, so 233 gives 0xE9, and the others show as '?'.
                         int v = p.value < 0 ? p.value + 65536 : p.value;
                         r.text(v < 256 ? static_cast<unsigned char>(v) : '?');
                         // A fallback character for readers without Unicode follows the word. The
                         // skip is set after text() so that it is left for that character and not
                         // spent on the one just sent.
                         r.m_unicodeSkip = 1;
                     }},
            TextWord{"emdash", [](R& r, Group&, P) { r.text(0x97); }},
            TextWord{"endash", [](R& r, Group&, P) { r.text(0x96); }},
            TextWord{"bullet", [](R& r, Group&, P) { r.text(0x95); }},
            TextWord{"lquote", [](R& r, Group&, P) { r.text(0x91); }},
            TextWord{"rquote", [](R& r, Group&, P) { r.text(0x92); }},
            TextWord{"ldblquote", [](R& r, Group&, P) { r.text(0x93); }},
            TextWord{"rdblquote", [](R& r, Group&, P) { r.text(0x94); }},
            // Tables.
            TextWord{"intbl", [](R&, Group& g, P p) { g.inTable = p.on(); }},
            TextWord{"trowd", [](R& r, Group&, P) { r.m_row = TableRow{}; }},
            TextWord{"trgaph", [](R& r, Group&, P p) { r.m_row.gap = p.value; }},
            TextWord{"trleft", [](R& r, Group&, P p) { r.m_row.left = p.value; }},
            TextWord{"cellx",
                     [](R& r, Group&, P p) {
                         // Right edges pile up in file order until the next \trowd starts a fresh
                         // row. The cap bounds the list however many \cellx a file repeats.
                         if (p.has && r.m_row.cellRight.size() < 4 * TableRow::kMaxColumns)
                             r.m_row.cellRight.push_back(p.value);
                     }},
            TextWord{"cell",
                     [](R& r, Group& g, P) {
                         if (g.dest != Dest::Body)
                             return;
                         // The paragraph must end before m_cell moves on, since m_cell still names
                         // the cell it belongs to. Passing true makes it a cell's paragraph even
                         // where \intbl was left out.
                         r.endParagraph(true);
                         ++r.m_cell;
                     }},
            TextWord{"row",
                     [](R& r, Group& g, P) {
                         if (g.dest != Dest::Body)
                             return;
                         // Text after the last \cell, with no \cell of its own, is kept as a
                         // paragraph of the current cell. Without the test, a row that is properly
                         // closed would get an extra empty paragraph.
                         if (r.hasPendingText())
                             r.endParagraph(true);
                         r.endRow();
                     }},
        };
        // Sorting during compilation lets the entries above stay grouped by subject, while the
        // binary search below gets the order it depends on. It also puts equal words side by side,
        // where the assertion finds them.
        std::ranges::sort(words, {}, &TextWord::word);
        return words;
    }();
    static_assert(std::ranges::adjacent_find(kWords, {}, &TextWord::word) == kWords.end(),
                  "each control word has one entry");
    // The search gives the first entry not below the word, which may be another word: "ulx" lands
    // on "v". Hence the comparison before the entry is returned.
    const auto* found = std::ranges::lower_bound(kWords, w, {}, &TextWord::word);
    return found != kWords.end() && found->word == w ? found : nullptr;
}

} // namespace topicraft::hlp
