// One help topic: separator, footnotes, title, the text paragraph format and
// the converted text (or the list of a generated contents topic), from the
// topic publisher's frame events.
#include "core/base/bytesink.h"
#include "core/helpgen/analysis/helpbuild.h"
#include "core/helpgen/analysis/rtfescape.h"
#include "core/helpgen/rtf/helprtfwriter.h"

namespace topicraft::helpgen {

namespace {

// Counted in escaped bytes, not characters: an accented letter takes four of them.
constexpr std::size_t kMaxTitleFootnote = 128;
constexpr std::size_t kContentsPiece = 64 * 1024;

// The first characters of escaped text, never ending inside an escape: a
// cut "\'e" would swallow the footnote's closing brace.
std::string_view cutEscaped(std::string_view text, std::size_t max) {
    if (text.size() <= max)
        return text;
    std::size_t end = 0;
    while (end < text.size()) {
        // Steps over one whole escape at a time: four bytes for \'e9, two for a backslashed brace.
        // With max 128 and \'e9 starting at 126, next is 130, so the cut falls at 126.
        std::size_t next = end + 1;
        if (text[end] == '\\' && end + 1 < text.size())
            next = text[end + 1] == '\'' ? std::min(text.size(), end + 4) : end + 2;
        if (next > max)
            break;
        end = next;
    }
    return text.substr(0, end);
}

} // namespace

bool HelpRtfWriter::writeTopic(const HelpTopicTable::Entry& entry, ByteSink& sink) {
    bool leftOut = false;
    // Set only while publishing, so that contentsEntry can send a long list out in pieces; the
    // rest goes out in the flush below.
    m_sink = &sink;
    const bool ok = m_publisher.publish(entry, &leftOut);
    m_sink = nullptr;
    if (!ok)
        return false;
    return leftOut || flush(sink);
}

void HelpRtfWriter::topicStart(const HelpTopicTable::Entry&, bool) {
    // Undoes what an earlier topic set for the rest of the document. Font number 0 is valid, so
    // only negative values mean that nothing is pending.
    if (m_layout.tempFont >= 0) {
        m_buffer += "\\deff";
        m_buffer.appendNumber(m_layout.defaultFont);
        m_buffer += '\n';
        m_layout.tempFont = -1;
    }
    if (m_layout.tempSize >= 0) {
        m_buffer += "\\fs";
        m_buffer.appendNumber(m_layout.normalSize);
        m_buffer += '\n';
        m_layout.tempSize = -1;
    }
    m_buffer += m_build.exportMode() ? "\n\\par \n\\par" : "\\page\n";
}

void HelpRtfWriter::topicKeys(const TopicKeys& keys) {
    if (m_build.exportMode())
        return;
    const auto escaped = [this](std::string_view text) -> std::string_view {
        // The one string is reused, so a result holds only until the next call. The title is used
        // for both of its footnotes before the keywords are escaped.
        m_escaped.clear();
        appendEscapedRtf(m_escaped, text);
        return m_escaped;
    };
    const std::string_view title = escaped(keys.title);
    // Only this footnote is cut; the keyword footnote below gets the full title.
    m_emitter.footnote('$', cutEscaped(title, kMaxTitleFootnote));
    if (keys.titleIsKeyword)
        m_emitter.footnote('K', title);
    if (keys.keywords)
        m_emitter.keywordFootnotes('K', escaped(*keys.keywords));
    if (keys.macros)
        m_emitter.footnote('!', escaped(*keys.macros));
    m_emitter.footnote('#', keys.contextString, true);
    if (!keys.browse.empty())
        m_emitter.footnote('+', keys.browse, true);
    if (!keys.window.empty())
        m_emitter.footnote('>', keys.window, true);
}

void HelpRtfWriter::titleStart(bool nonScrolling) {
    m_emitter.writeParagraphFormat(0, false, m_build.globals.applyMarginsToTitles);
    if (nonScrolling)
        m_buffer += "\\keepn ";
}

// Opens a group that titleLookEnd closes, so bold, colour and size end with the title.
void HelpRtfWriter::titleLookStart() {
    m_buffer += "{\\b\\cf1\\fs";
    m_buffer.appendNumber(m_layout.titleSize);
    m_buffer += ' ';
}

void HelpRtfWriter::titleText(std::string_view title) {
    m_emitter.storedText(title);
}

void HelpRtfWriter::emptyLineSpacing() {
    // Zero means no special spacing, and the paragraph keeps the line spacing of its format.
    if (m_layout.emptyLineSpacing) {
        m_buffer += "\\sb0\\sl";
        m_buffer.appendNumber(m_layout.emptyLineSpacing);
    }
}

void HelpRtfWriter::titleEnd() {
    emptyLineSpacing();
    m_buffer += "\\par\n";
}

void HelpRtfWriter::textStart(bool titled) {
    m_buffer += '\n';
    m_emitter.writeParagraphFormat(0, false, true);
    m_buffer += '\n';
    // After a title, an empty paragraph sets the text apart from it.
    if (titled) {
        emptyLineSpacing();
        m_buffer += "\\par\n";
    }
}

void HelpRtfWriter::contentsEntry(const THelpDef& d, bool popup, std::string_view window) {
    m_buffer += "\\tab \\plain\\f";
    m_buffer.appendNumber(m_layout.lineFont());
    m_buffer += "\\fs";
    m_buffer.appendNumber(m_layout.normalSize);
    m_buffer += ' ';
    m_buffer += popup ? "{\\ul " : "{\\uldb ";
    m_emitter.storedText(d.jumpText());
    m_buffer += "}{\\v ";
    m_buffer += d.contextString;
    if (!window.empty()) {
        m_buffer += '>';
        m_buffer += window;
    }
    m_buffer += "} \\par\n";
    // A failed write shows at the topic's flush, which checks the sink.
    if (m_sink && m_buffer.size() >= kContentsPiece) {
        // Clearing keeps the capacity, so the buffer stays near 64 KB however many topics are
        // listed.
        m_sink->write(m_buffer.view());
        m_buffer.clear();
    }
}

} // namespace topicraft::helpgen
