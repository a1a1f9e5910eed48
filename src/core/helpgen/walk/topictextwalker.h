#pragma once
// Walks a topic's text line by line, finds its in-text statements and turns
// them into publisher events, with every check and message of the statement
// language. The same walker expands author RTF strings (titles, bullets, RTF
// macros), where plain characters are the author's RTF and only a subset of
// statements is allowed. One walker serves a whole build; beginTopic() resets
// what belongs to one topic.

#include "core/helpgen/walk/itopictextevents.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace topicraft::helpgen {

class HelpBuild;
struct THelpDef;

class TopicTextWalker {
public:
    static constexpr int kMaxListDepth = 9;
    static constexpr int kMaxMacroDepth = 8;
    static constexpr std::size_t kMaxLocalBullet = 50;
    static constexpr std::size_t kMaxKeyword = 255;
    static constexpr std::size_t kMaxKeywordPiece = 1000;
    static constexpr std::size_t kMaxLinkText = 40766;
    static constexpr std::size_t kMessageLineLength = 200;

    TopicTextWalker(HelpBuild& build, ITopicTextEvents& out);

    // `hidden`: the tags would leave the topic out, but it is written
    // without keywords.
    void beginTopic(std::string_view name, const THelpDef& def, bool hidden);
    // One line as read, line end included. False after the message; the
    // error lies at errorOffset() unless errorLocated().
    bool walkLine(std::string_view line);

    // Writes an author RTF string with its embedded statements; `name` names
    // the string in messages. False after the message.
    bool expandRtfString(std::string_view text, std::string_view name, bool linkMode = false);

    std::uint32_t errorOffset() const { return m_errorOffset; }
    // The error has already sent the author somewhere (the ~RtfMacros topic
    // of a failing macro): the topic itself is not to be opened.
    bool errorLocated() const { return m_errorLocated; }

    // Items of lists are indented by this many twips per level.
    void setListIndent(int twips) { m_listIndent = twips; }

    // A window name that jumps may use: "MAIN" or a DefineWin.
    bool isKnownWindow(std::string_view name) const;

private:
    // What a keyword means, whatever its case. Each keyword written is
    // classified once a build; the RTF macros it may name, too.
    enum class Kind : unsigned char {
        Other, // an RTF macro, link macro or font, or unknown
        IfTag,
        IfNotTag,
        Else,
        EndIf,
        RtfOn,
        RtfOff,
        Jump, // JUMP or REF in one of their forms
        StartList,
        Item,
        EndList,
        Comment,
        Indent,
        Rtf,
        KeywordsHere,
        ALinkKeywordsHere,
        PlainJumpText,
        ListBulletRtf,
        NonScrollingRegion,
        TempDefaultFont,
        TempDefaultFontSize,
        Bitmap,
        NextJumpPlain,
        TopicJumpWin,
        TopicContextString,
        InchesToTwips,
        PointSize,
        PointSizeNormal,
        PointSizeTitle,
        Pard,
        ResetFormat,
        CurTopicName,
        JumpToContext,
        RefToContext,
        HelpMacro,
        RtfLiteral,
    };
    struct MacroDefinition;
    struct KeywordEntry;
    struct Statement {
        Statement() = default;
        Statement(const Statement&) = delete;
        Statement& operator=(const Statement&) = delete;

        const KeywordEntry* entry = nullptr;
        std::string_view keyword;  // lower case (the entry's)
        std::string_view written;  // the keyword as the author wrote it
        std::string_view text;     // trailing blanks gone, "\]" made "]"
        std::string unescaped;     // holds the text when a "\]" was made "]"
        std::size_t start = 0;     // of "[~" in the scanned text
        std::size_t textStart = 0; // of the text in the scanned text
        std::size_t end = 0;       // just after the closing bracket
        bool atLineStart = false;
        bool alone = false;
    };
    struct ListLevel {
        int indent = 0;       // of the level's items
        int outerIndent = 0;  // before the list began
        unsigned counter = 0; // 0: bullets
        bool compact = false;
    };
    enum class Scan { Line, RtfString };
    // What the RTF macros define for one keyword, looked up once a build:
    // the macros are loaded before the first topic and stay as they are.
    struct MacroDefinition {
        std::optional<std::string> before; // an RtfMacro's rtfBeforeText
        std::string after;
        std::string ifNoText;
        bool blank = false;
        bool consumed = false;
        std::optional<std::string> linkReplace; // an RtfLinkMacro, when not empty
        std::string linkUsage;
        bool linkConsumed = false;
        std::optional<std::string> fontFace; // an RtfFont
        // The texts hold a "[" that may begin a statement: they are scanned.
        bool beforeScanned = false;
        bool afterScanned = false;
        bool ifNoTextScanned = false;
    };
    struct KeywordEntry {
        std::string keyword; // lower case
        std::uint64_t hash = 0;
        Kind kind = Kind::Other;
        bool popup = false;          // a Jump: REF
        std::size_t jumpForm = 0;    // a Jump: which of its forms
        std::string_view bitmapKind; // a Bitmap
        // Looked up when a statement first needs it.
        mutable bool macroKnown = false;
        mutable MacroDefinition macro;
    };

    // The scanner shared by lines and RTF strings.
    bool scan(std::string_view text, Scan mode, bool& lastConsumed, bool& lastAlone);
    bool readStatement(std::string_view text, std::size_t at, Statement& st);
    const KeywordEntry& keywordEntry(std::string_view written, std::uint64_t hash);
    void classify(KeywordEntry& e) const;
    void plain(std::string_view text, Scan mode);

    // In-text statements of a topic line; `consumed` for the C ones.
    bool lineStatement(const Statement& st, bool& consumed);
    bool conditional(const Statement& st, bool& handled);
    bool listStatement(const Statement& st, bool& handled);
    bool indentStatement(const Statement& st);
    bool keywordsStatement(const Statement& st, char kind);
    bool formatStatement(const Statement& st, Scan mode, bool& handled, bool& consumed);
    bool macroStatement(const Statement& st, Scan mode, bool& handled, bool& consumed);
    // Statements allowed in RTF strings.
    bool stringStatement(const Statement& st);

    // Jumps and popups.
    bool isJumpKeyword(std::string_view keyword, bool& popup, std::size_t& form) const;
    bool jumpStatement(const Statement& st, bool popup, std::size_t form, Scan mode);
    bool contextStatement(const Statement& st, Scan mode);
    bool checkWindow(const Statement& st, std::string_view window, bool given,
                     std::string_view target, Scan mode);
    void jumpDone();

    const MacroDefinition& macroDefinition(const KeywordEntry& entry);
    bool rtfMacro(const Statement& st, const MacroDefinition& m, bool& consumed);
    bool rtfLinkMacro(const Statement& st, const MacroDefinition& m, bool& consumed);
    // `scanned`: the text may hold statements (else it is written as it is).
    bool expandNamed(std::string_view text, std::string_view name, std::string_view type,
                     bool scanned);
    bool substituteLinkText(std::string_view macro, std::string_view replace,
                            std::string_view usage, std::string_view text, std::string& out) const;

    bool numberValue(std::string_view text, double& value) const;
    const THelpDef* topicOrCurrent(std::string_view text) const;
    int levelIndent() const;
    void note(std::string_view shown);
    // The statement's position in the topic, for the error.
    void setError(std::uint32_t offset);
    std::optional<std::string> lookup(std::string_view type, std::string_view name,
                                      std::string_view parameter) const;
    void locateMacro(std::string_view type, std::string_view name);
    std::string u8(std::string_view ansi) const;
    std::string_view stringName() const { return m_stringNames.back(); }

    HelpBuild& m_build;
    ITopicTextEvents& m_out;

    // Per build.
    bool m_fullPathAsked = false;
    bool m_macroErrorShown = false;
    bool m_macroTopicOpened = false;
    int m_listIndent = 360;
    std::vector<std::unique_ptr<KeywordEntry>> m_keywords;
    // Open addressing over m_keywords by hash: position + 1, 0 when empty.
    std::vector<std::uint32_t> m_keywordSlots;

    // Per topic.
    std::string m_topic;
    const THelpDef* m_def = nullptr;
    bool m_hidden = false;
    int m_indent = 0;
    std::vector<ListLevel> m_lists;
    bool m_listItemPending = false;
    std::string m_localBullet;
    std::string m_currentTag;
    bool m_skipping = false;
    bool m_rawMode = false;
    bool m_plainJumps = false;
    bool m_nextJumpPlain = false;
    bool m_firstLine = true;

    // Per line and per expansion.
    std::uint32_t m_lineOffset = 0;
    std::size_t m_stmtBase = 0; // offset of the scanned text's statements in the line
    bool m_visible = false;
    int m_macroDepth = 0;
    std::vector<std::string_view> m_stringNames;
    std::uint32_t m_errorOffset = 0;
    bool m_errorSet = false;
    bool m_errorLocated = false;
};

} // namespace topicraft::helpgen
