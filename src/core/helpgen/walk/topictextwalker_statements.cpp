// The in-text statements of a topic line and the subset allowed in RTF
// strings: conditionals, raw mode, lists, indents, keywords and formats.
#include "core/base/ansi.h"
#include "core/base/messageservice.h"
#include "core/helpgen/analysis/helpbuild.h"
#include "core/helpgen/analysis/rtfescape.h"
#include "core/helpgen/analysis/thelpdef.h"
#include "core/helpgen/walk/rtfmacroloading.h"
#include "core/helpgen/walk/topictextwalker.h"

namespace topicraft::helpgen {

namespace {

constexpr std::string_view kBitmapKeywords[][2] = {
    {"bitmap", "bmc"},       {"bitmapt", "bmct"},    {"bitmapleft", "bml"},
    {"bitmapleftt", "bmlt"}, {"bitmapright", "bmr"}, {"bitmaprightt", "bmrt"},
};

// Returns an empty view for any other keyword, which classify uses as its test.
std::string_view bitmapKind(std::string_view keyword) {
    for (const auto& b : kBitmapKeywords)
        if (keyword == b[0])
            return b[1];
    return {};
}

bool startsWith(std::string_view s, std::string_view prefix) {
    return s.substr(0, prefix.size()) == prefix;
}

} // namespace

// Settles the kind of a keyword once, so that the statement methods compare enum values instead of
// strings. The tables are in lower case and compared exactly, so the entry's keyword must be in
// lower case too. Jumps and bitmaps come first and also fill in their extra fields. Anything left
// becomes Other, which may still turn out to be a macro.
void TopicTextWalker::classify(KeywordEntry& e) const {
    using enum Kind;
    struct Named {
        std::string_view keyword;
        Kind kind;
    };
    static constexpr Named kExact[] = {
        {"iftag", IfTag},
        {"ifnottag", IfNotTag},
        {"else", Else},
        {"endif", EndIf},
        {"rtfon", RtfOn},
        {"rtfoff", RtfOff},
        {"startlist", StartList},
        {"item", Item},
        {"endlist", EndList},
        {"rtf", Rtf},
        {"wkeywordshere", KeywordsHere},
        {"walinkkeywordshere", ALinkKeywordsHere},
        {"wlistbulletrtf", ListBulletRtf},
        {"wstartnonscrollingregion", NonScrollingRegion},
        {"wtempdefaultfont", TempDefaultFont},
        {"wtempdefaultfontsize", TempDefaultFontSize},
        {"wtopicjumpwin", TopicJumpWin},
        {"wtopiccontextstring", TopicContextString},
        {"winchestotwips", InchesToTwips},
        {"wpointsize", PointSize},
        {"wpointsizenormal", PointSizeNormal},
        {"wpointsizetitle", PointSizeTitle},
        {"wpard", Pard},
        {"wresetformat", ResetFormat},
        {"wcurtopicname", CurTopicName},
        {"jumptocontext", JumpToContext},
        {"reftocontext", RefToContext},
        {"helpmacro", HelpMacro},
        {"wrtfliteral", RtfLiteral},
    };
    // Every keyword that begins so, whatever follows.
    static constexpr Named kPrefixes[] = {
        {"wcomment", Comment},
        {"indent", Indent},
        {"wuseplainjumptext", PlainJumpText},
        {"wnextjumpplain", NextJumpPlain},
    };
    const std::string_view kw = e.keyword;
    if (isJumpKeyword(kw, e.popup, e.jumpForm)) {
        e.kind = Jump;
        return;
    }
    if (std::string_view kind = bitmapKind(kw); !kind.empty()) {
        e.kind = Bitmap;
        e.bitmapKind = kind;
        return;
    }
    for (const Named& n : kExact)
        if (kw == n.keyword) {
            e.kind = n.kind;
            return;
        }
    // Prefixes come after the exact names, so a full name in the table above takes precedence over
    // a prefix it happens to begin with.
    for (const Named& n : kPrefixes)
        if (startsWith(kw, n.keyword)) {
            e.kind = n.kind;
            return;
        }
    e.kind = Other;
}

// Handles one statement of a topic line, and the order of the tests carries the rules:
// conditionals, skipped text, raw mode, then all the rest. False means an error was reported or a
// called method failed. consumed is set for statements that only change state or layout, and left
// alone for those that put text in the line.
bool TopicTextWalker::lineStatement(const Statement& st, bool& consumed) {
    bool handled = false;
    if (!conditional(st, handled))
        return false;
    if (handled) {
        consumed = true;
        return true;
    }
    // Conditionals are handled before this test because Else and EndIf must still be seen in
    // skipped text; otherwise skipping could not end.
    if (m_skipping)
        return true;
    const Kind kind = st.entry->kind;
    const std::string_view kw = st.keyword;
    // These two are tested before the raw mode exit below, or RtfOff could not end raw mode. A
    // further RtfOn within raw mode is passed over without a position check and without being
    // consumed.
    if (kind == Kind::RtfOn || kind == Kind::RtfOff) {
        if (kind == Kind::RtfOn && m_rawMode)
            return true;
        if (!st.atLineStart || !st.alone) {
            messages().error(msg::StatementMustBeAlone, u8(m_topic), u8(st.written));
            return false;
        }
        m_rawMode = kind == Kind::RtfOn;
        consumed = true;
        return true;
    }
    // From here on raw mode leaves statements alone, without marking them consumed and without
    // reporting unknown ones.
    if (m_rawMode)
        return true;

    if (kind == Kind::Jump)
        return jumpStatement(st, st.entry->popup, st.entry->jumpForm, Scan::Line);
    if (!listStatement(st, handled))
        return false;
    if (handled) {
        consumed = true;
        return true;
    }
    if (kind == Kind::Comment) {
        consumed = true;
        return true;
    }
    if (kind == Kind::Indent) {
        consumed = true;
        return indentStatement(st);
    }
    // The text goes out raw and is not scanned, so statements inside it are not expanded here.
    if (kind == Kind::Rtf) {
        m_out.rtfSourceBegin(RtfSource::Statement, st.written);
        m_out.raw(st.text);
        m_out.rtfSourceEnd();
        return true;
    }
    if (kind == Kind::KeywordsHere || kind == Kind::ALinkKeywordsHere) {
        consumed = true;
        return keywordsStatement(st, kind == Kind::KeywordsHere ? 'K' : 'A');
    }
    if (kind == Kind::PlainJumpText) {
        // Any ending other than "on" switches plain jumps off. A pending request for a single
        // plain jump is dropped either way.
        m_plainJumps = kw == "wuseplainjumptexton";
        m_nextJumpPlain = false;
        consumed = true;
        return true;
    }
    if (kind == Kind::ListBulletRtf) {
        // Longer text is cut without a message. Empty text clears the topic's own bullet, so later
        // items fall back to the project's bullet or the standard one.
        m_localBullet = st.text.substr(0, kMaxLocalBullet);
        consumed = true;
        return true;
    }
    if (kind == Kind::NonScrollingRegion) {
        // Accepted only on the topic's first line, and only when the topic has a help topic and no
        // title at its top. The reason is formatted first and then placed as the detail in the
        // general message.
        if (!m_firstLine || !m_def->hasHelpTopic || !m_def->noTopicTitleAtTop) {
            const std::string why =
                MessageService::formatFromTable(msg::StatementOnlyAtTop, u8(st.written));
            messages().error(msg::InvalidStatementDetail, u8(m_topic), u8(st.written), why);
            return false;
        }
        m_out.nonScrollingRegion();
        consumed = true;
        return true;
    }
    if (kind == Kind::TempDefaultFont) {
        consumed = true;
        if (st.text.empty()) {
            m_out.tempDefaultFont(std::nullopt);
            return true;
        }
        // The text is the name of a font definition, not a typeface; the typeface is looked up
        // from it.
        const std::optional<std::string> face = rtfFontFace(m_build, st.text);
        if (!face) {
            messages().error(msg::InvalidFontStatement, u8(m_topic), u8(st.written), u8(st.text));
            return false;
        }
        m_out.tempDefaultFont(*face);
        return true;
    }
    if (kind == Kind::TempDefaultFontSize) {
        consumed = true;
        if (st.text.empty()) {
            m_out.tempDefaultFontSize(std::nullopt);
            return true;
        }
        double points = 0;
        // A size of -1 is accepted and leaves the output untouched, so it must be tested before
        // negative sizes are refused.
        if (numberValue(st.text, points) && points == -1)
            return true;
        if (!numberValue(st.text, points) || points < 0 || points * 2 > 32767) {
            messages().error(msg::InvalidPointsValue, u8(m_topic), u8(st.text));
            return false;
        }
        // RTF counts font sizes in half points, so 10.5 becomes 21. The limit of 32767 above
        // applies to the doubled value.
        m_out.tempDefaultFontSize(static_cast<int>(points * 2));
        return true;
    }
    // Built-in statements are tried before macros, so a macro cannot take over one of their
    // keywords.
    if (formatStatement(st, Scan::Line, handled, consumed))
        return true;
    if (handled)
        return false;
    if (macroStatement(st, Scan::Line, handled, consumed))
        return true;
    if (handled)
        return false;
    messages().error(msg::UnrecognizedHelpStatement, u8(m_topic), u8(st.written));
    return false;
}

// Handles a statement inside an RTF string. Conditionals, lists, indents and raw mode have no
// branch here and end in the error below, unless a macro of that name exists. consumed is only
// needed to call the shared methods and is dropped.
bool TopicTextWalker::stringStatement(const Statement& st) {
    if (st.entry->kind == Kind::Jump)
        return jumpStatement(st, st.entry->popup, st.entry->jumpForm, Scan::RtfString);
    // Known only in strings; on a topic line this keyword is not built in. The text goes through
    // text() rather than raw(), unlike that of the Rtf statement.
    if (st.entry->kind == Kind::RtfLiteral) {
        m_out.text(st.text);
        return true;
    }
    bool handled = false, consumed = false;
    if (formatStatement(st, Scan::RtfString, handled, consumed))
        return true;
    if (handled)
        return false;
    if (macroStatement(st, Scan::RtfString, handled, consumed))
        return true;
    if (handled)
        return false;
    messages().error(msg::RtfUnrecognizedStatement, u8(stringName()), u8(st.written));
    return false;
}

// Keeps the state of a single open condition; there is no nesting. A non-empty m_currentTag means
// a condition is open, and m_skipping tells whether the current branch is left out. With a tag in
// use, IfTag keeps the text, Else starts skipping, and EndIf clears both.
bool TopicTextWalker::conditional(const Statement& st, bool& handled) {
    const Kind kind = st.entry->kind;
    handled =
        kind == Kind::IfTag || kind == Kind::IfNotTag || kind == Kind::Else || kind == Kind::EndIf;
    if (!handled)
        return true;
    if (kind == Kind::Else || kind == Kind::EndIf) {
        if (m_currentTag.empty()) {
            messages().error(kind == Kind::Else ? msg::InvalidElse : msg::InvalidEndif,
                             u8(m_topic));
            return false;
        }
        if (kind == Kind::Else) {
            m_skipping = !m_skipping;
        } else {
            m_currentTag.clear();
            m_skipping = false;
        }
        return true;
    }
    // An empty tag must be refused because an empty m_currentTag stands for no open condition, and
    // the matching EndIf would then fail.
    if (st.text.empty()) {
        messages().error(msg::TagNotSpecified, u8(m_topic));
        return false;
    }
    if (!m_currentTag.empty()) {
        messages().error(msg::PreviousTagInUse, u8(m_topic), u8(st.written), u8(m_currentTag));
        return false;
    }
    m_currentTag = st.text;
    const bool inUse = m_build.tagInUse(st.text);
    // IfTag skips when the tag is not in use, IfNotTag when it is.
    m_skipping = kind == Kind::IfTag ? !inUse : inUse;
    return true;
}

// Keeps the stack of open lists and the indent that goes with it. StartList pushes a level but
// writes nothing; each Item writes its own paragraph format and mark; EndList pops the level and
// restores the indent around it.
bool TopicTextWalker::listStatement(const Statement& st, bool& handled) {
    const Kind kind = st.entry->kind;
    handled = kind == Kind::StartList || kind == Kind::Item || kind == Kind::EndList;
    if (!handled)
        return true;
    if (kind == Kind::StartList) {
        if (!st.atLineStart || !st.alone) {
            messages().error(msg::StatementMustBeAlone, u8(m_topic), u8(st.written));
            return false;
        }
        if (m_lists.size() >= static_cast<std::size_t>(kMaxListDepth)) {
            // The message names the depth that is allowed, not the one refused.
            messages().error(msg::ListNestingTooDeep, u8(m_topic),
                             static_cast<unsigned>(kMaxListDepth));
            return false;
        }
        // A counter above 0 marks a numbered list and holds the next number. Empty text leaves the
        // level bulleted, and any other word is an error.
        ListLevel level;
        if (ansi::equalNoCase(st.text, "NUMERIC")) {
            level.counter = 1;
        } else if (ansi::equalNoCase(st.text, "NUMERICCOMPACT")) {
            level.counter = 1;
            level.compact = true;
        } else if (!st.text.empty()) {
            messages().error(msg::InvalidTopicStatement, u8(m_topic),
                             u8(std::string(st.written) + " " + std::string(st.text)));
            return false;
        }
        // Saves the indent in force before the list, including any Indent statements, so EndList
        // can return to it. With an indent of 0 and a step of 360, the first level stands at 360
        // and a nested one at 720; closing the nested list goes back to 360.
        level.outerIndent = m_indent;
        m_indent += m_listIndent;
        level.indent = m_indent;
        m_lists.push_back(level);
        m_listItemPending = true;
        return true;
    }
    if (!st.atLineStart) {
        messages().error(msg::StatementMustStartLine, u8(m_topic), u8(st.written));
        return false;
    }
    if (m_lists.empty()) {
        messages().error(msg::ItemWithoutList, u8(m_topic), u8(st.written));
        return false;
    }
    if (kind == Kind::EndList) {
        m_indent = m_lists.back().outerIndent;
        m_lists.pop_back();
        // Closing a nested list returns to the item around it, so the flag stays set; closing the
        // outermost list clears it.
        m_listItemPending = !m_lists.empty();
        m_out.paragraphFormat(m_indent, !m_lists.empty());
        return true;
    }
    ListLevel& level = m_lists.back();
    // Undoes indent changes made within the previous item, so that all items of a level line up.
    m_indent = level.indent;
    m_out.paragraphFormat(m_indent, true);
    m_listItemPending = true;
    ListMark mark = ListMark::Bullet;
    std::string_view bullet;
    std::string_view bulletName;
    // Numbering outranks any custom bullet. Among bullets, the topic's own comes before the
    // project's, and the standard one is used when both are empty.
    if (level.counter > 0) {
        mark = level.compact ? ListMark::CompactNumber : ListMark::Number;
    } else if (!m_localBullet.empty()) {
        mark = ListMark::CustomBullet;
        bullet = m_localBullet;
        bulletName = "WListBulletRtf";
    } else if (!m_build.globals.listBulletRtf.empty()) {
        mark = ListMark::CustomBullet;
        bullet = m_build.globals.listBulletRtf;
        bulletName = "ListBulletRtf";
    }
    // The number is written before it is raised, so the first item gets 1.
    m_out.listItem(mark, level.counter);
    if (level.counter > 0)
        ++level.counter;
    // The custom bullet is RTF that may hold statements, so it is expanded between the start of
    // the mark and the start of the item's text. bulletName is the name the expansion is given for
    // it.
    if (mark == ListMark::CustomBullet && !expandRtfString(bullet, bulletName))
        return false;
    m_out.listItemText(mark);
    return true;
}

// "+" and "-" move by one list step, and a keyword ending in 0 without text returns to the base
// indent of the current level. Any other form is an error.
bool TopicTextWalker::indentStatement(const Statement& st) {
    if (st.text == "+") {
        m_indent += m_listIndent;
    } else if (st.text == "-") {
        // The indent does not drop below the level's base: at 500, with a base of 360 and a step
        // of 360, "-" gives 360 and not 140. At the base it changes nothing, yet the paragraph
        // format is still written.
        if (m_indent > levelIndent())
            m_indent = std::max(levelIndent(), m_indent - m_listIndent);
    } else if (st.text.empty() && st.keyword.back() == '0') {
        m_indent = levelIndent();
    } else {
        messages().error(msg::InvalidStatementDetail, u8(m_topic), u8(st.written), "");
        return false;
    }
    m_out.paragraphFormat(m_indent, !m_lists.empty());
    return true;
}

// Checks every keyword of the semicolon-separated list before writing, so a list with one overlong
// keyword is refused as a whole. Hidden topics and export mode return early, without the length
// check.
bool TopicTextWalker::keywordsStatement(const Statement& st, char kind) {
    if (m_hidden || m_build.exportMode())
        return true;
    // The help compiler's limit holds for the keyword as written into the RTF.
    const std::string escaped = escapeRtf(st.text);
    std::size_t start = 0;
    while (start <= escaped.size()) {
        std::size_t end = escaped.find(';', start);
        if (end == std::string::npos)
            end = escaped.size();
        if (end - start > kMaxKeyword) {
            messages().error(msg::StatementKeywordTooLong, u8(m_topic), u8(st.written));
            return false;
        }
        start = end + 1;
    }
    // The unescaped text is passed on; the escaped copy serves only for measuring.
    m_out.keywords(kind, st.text);
    return true;
}

// Statements that mean the same in lines and RTF strings. `handled` with a
// false result: the statement was recognized and failed.
bool TopicTextWalker::formatStatement(const Statement& st, Scan mode, bool& handled,
                                      bool& consumed) {
    const Kind kind = st.entry->kind;
    const bool inLine = mode == Scan::Line;
    handled = true;
    if (kind == Kind::Bitmap) {
        m_out.bitmap(st.entry->bitmapKind, st.text);
        note(st.text);
        return true;
    }
    if (kind == Kind::NextJumpPlain) {
        // With plain jumps already on, the request is not stored, so it cannot linger and affect a
        // jump after they are switched off.
        if (!m_plainJumps)
            m_nextJumpPlain = true;
        return true;
    }
    // Both look up the topic named in the text through topicOrCurrent. The error differs by mode:
    // a line names the topic it is in, a string names the string.
    if (kind == Kind::TopicJumpWin || kind == Kind::TopicContextString) {
        const THelpDef* def = topicOrCurrent(st.text);
        if (!def) {
            if (inLine)
                messages().error(msg::ReferencedTopicUnknown, u8(m_topic), u8(st.text));
            else
                messages().error(msg::RtfTopicUnknown, u8(st.written), u8(stringName()),
                                 u8(st.text));
            return false;
        }
        // For a topic in window "main" the jump window form writes ">main", the suffix WinHelp
        // expects after a context string. A topic without a jump window writes nothing, and that
        // is no error.
        if (kind == Kind::TopicContextString)
            m_out.storedText(def->contextString);
        else if (def->rare().jumpWin && !def->rare().jumpWin->empty())
            m_out.storedText(">" + *def->rare().jumpWin);
        return true;
    }
    if (kind == Kind::InchesToTwips || kind == Kind::PointSize) {
        double v = 0;
        const bool inches = kind == Kind::InchesToTwips;
        // The limits keep the results below in range: inches times 1440 must fit in 32 unsigned
        // bits, and doubled points must not exceed 32767.
        const double limit = inches ? 4294967295.0 / 1440 : 32767.0 / 2;
        if (!numberValue(st.text, v) || v < 0 || v > limit) {
            if (inches && inLine)
                messages().error(msg::InvalidInchValue, u8(m_topic), u8(st.text));
            else if (inches)
                messages().error(msg::RtfInvalidInchValue, u8(stringName()), u8(st.text));
            else if (inLine)
                messages().error(msg::InvalidPointsValue, u8(m_topic), u8(st.text));
            else
                messages().error(msg::RtfInvalidPointsValue, u8(stringName()), u8(st.text));
            return false;
        }
        // An inch is 1440 twips, so 1.5 gives 2160. Both conversions cut off fractions instead of
        // rounding.
        if (inches)
            m_out.rtfNumber(static_cast<long long>(static_cast<unsigned long>(v * 1440)));
        else
            m_out.fontSize(static_cast<int>(v * 2));
        return true;
    }
    if (kind == Kind::PointSizeNormal) {
        m_out.fontSizeNormal();
        return true;
    }
    if (kind == Kind::PointSizeTitle) {
        m_out.fontSizeTitle();
        return true;
    }
    if (kind == Kind::Pard) {
        m_out.paragraphFormat(m_indent, !m_lists.empty());
        consumed = true;
        return true;
    }
    // Valid on topic lines only. In a string it falls through to the end with handled cleared, and
    // is reported there unless a macro has that name.
    if (kind == Kind::ResetFormat && inLine) {
        m_out.resetFormat();
        consumed = true;
        return true;
    }
    if (kind == Kind::CurTopicName) {
        m_out.storedText(m_def->jumpText());
        note(m_def->jumpText());
        return true;
    }
    if (kind == Kind::JumpToContext || kind == Kind::RefToContext || kind == Kind::HelpMacro)
        return contextStatement(st, mode);
    handled = false;
    return false;
}

} // namespace topicraft::helpgen
