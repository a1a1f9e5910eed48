#pragma once
// What the topic-text walker finds in a topic, as events for a publisher: the
// walker knows the in-text statement language (its syntax, its checks and its
// messages), a publisher knows only its own output format. The help RTF
// writer is one publisher, the HTML pages (core/publish) another.

#include <optional>
#include <string_view>

namespace topicraft::helpgen {

struct JumpEvent {
    enum class Look { StoredText, AuthorText, Bitmap };
    // A popup (REF) rather than a jump.
    bool popup = false;
    Look look = Look::StoredText;
    // StoredText: the target's title as the topic table keeps it;
    // AuthorText: text the author typed; Bitmap: the bitmap file.
    std::string_view shown;
    // "bmc", "bml", "bmr", "bmct", "bmlt" or "bmrt" for a bitmap.
    std::string_view bitmapKind;
    // The target is a help macro (`target` holds it), not a context string.
    bool macro = false;
    std::string_view target;
    std::string_view helpFile; // empty: this help file
    std::string_view window;   // empty: the target's own window
    // The jump shows its text without the usual underline and colour.
    bool plainLook = false;
};

enum class ListMark { Bullet, CustomBullet, Number, CompactNumber };

// Where the author's RTF of raw() events comes from.
enum class RtfSource {
    Statement, // the RTF statement
    RawLines,  // lines between RTFON and RTFOFF
    Macro,     // an RtfMacro, RtfLinkMacro or a title option's RTF
};

class ITopicTextEvents {
public:
    virtual ~ITopicTextEvents() = default;

    // A topic line begins (every line, also one that holds nothing).
    virtual void lineStart() = 0;
    // Text the author typed, to be shown as it is.
    virtual void text(std::string_view authorText) = 0;
    // Text from the topic table (titles, context strings, windows): shown
    // as it is, but never broken into lines or tab stops of the author's.
    virtual void storedText(std::string_view text) = 0;
    // A number inside the author's RTF, where it belongs to the RTF before
    // it (a length in twips).
    virtual void rtfNumber(long long number) = 0;
    // The author's own RTF: RTF statements, macro texts, raw-mode lines.
    virtual void raw(std::string_view authorRtf) = 0;
    // The raw() events up to the matching rtfSourceEnd() come from `name`
    // (the statement or macro as written). Sources nest. A publisher of RTF
    // needs nothing of this; another one names what it cannot show.
    virtual void rtfSourceBegin(RtfSource kind, std::string_view name) {
        (void)kind;
        (void)name;
    }
    virtual void rtfSourceEnd() {}

    virtual void paragraphEnd(bool visibleText, bool inList) = 0;
    // A new paragraph format at `indent` twips (lists and indents).
    virtual void paragraphFormat(int indent, bool inList) = 0;
    // A list item begins; a custom bullet follows as expanded RTF, then
    // listItemText() says where the item's text starts.
    virtual void listItem(ListMark mark, unsigned number) = 0;
    virtual void listItemText(ListMark mark) = 0;

    virtual void jump(const JumpEvent& jump) = 0;
    virtual void bitmap(std::string_view kind, std::string_view file) = 0;
    // 'K' or 'A' keywords, separated by semicolons.
    virtual void keywords(char kind, std::string_view keywords) = 0;

    virtual void fontSize(int halfPoints) = 0;
    virtual void fontSizeNormal() = 0;
    virtual void fontSizeTitle() = 0;
    virtual void resetFormat() = 0;
    virtual void nonScrollingRegion() = 0;
    // Fonts by their faces. Nothing: back to the document's default.
    virtual void tempDefaultFont(std::optional<std::string_view> face) = 0;
    virtual void tempDefaultFontSize(std::optional<int> halfPoints) = 0;
    // Text in an RtfFont's face; without text the font simply switches.
    virtual void fontRun(std::string_view face, std::optional<std::string_view> text) = 0;
};

} // namespace topicraft::helpgen
