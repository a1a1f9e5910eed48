// One help topic: separator, footnotes, title, the text paragraph format and
// the converted text (or the list of a generated contents topic).
#include "core/base/ansi.h"
#include "core/base/bytesink.h"
#include "core/base/messageservice.h"
#include "core/folder/folder.h"
#include "core/helpgen/analysis/helpbuild.h"
#include "core/helpgen/analysis/topicstatementsource.h"
#include "core/helpgen/rtf/helprtfwriter.h"

namespace topicraft::helpgen {

namespace {

constexpr std::size_t kMaxTitleFootnote = 128;

bool leftOutByTags(const HelpBuild& build, const THelpDef& def) {
    return (!def.skipIfTag.empty() && build.tagInUse(def.skipIfTag)) ||
           (!def.skipIfNotTag.empty() && !build.tagInUse(def.skipIfNotTag));
}

bool given(const std::optional<std::string>& v) {
    return v && !v->empty();
}

// The first characters of escaped text, never ending inside an escape: a
// cut "\'e" would swallow the footnote's closing brace.
std::string_view cutEscaped(std::string_view text, std::size_t max) {
    if (text.size() <= max)
        return text;
    std::size_t end = 0;
    while (end < text.size()) {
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

bool HelpRtfWriter::forcedPopupRule(const THelpDef& def) const {
    return def.forcedPopup && m_build.globals.noKeywordsTitleForForcedPopups;
}

bool HelpRtfWriter::writeTopic(const HelpTopicTable::Entry& entry, ByteSink& sink) {
    const THelpDef& def = entry.def;
    const bool leftOut = leftOutByTags(m_build, def);
    if (leftOut && !def.skipMeansHide)
        return true;
    const bool hidden = leftOut;
    m_walker.beginTopic(entry.name, def, hidden);
    const bool exportMode = m_build.exportMode();

    if (m_layout.tempFont >= 0) {
        m_buffer += "\\deff" + std::to_string(m_layout.defaultFont) + "\n";
        m_layout.tempFont = -1;
    }
    if (m_layout.tempSize >= 0) {
        m_buffer += "\\fs" + std::to_string(m_layout.normalSize) + "\n";
        m_layout.tempSize = -1;
    }
    m_buffer += exportMode ? "\n\\par \n\\par" : "\\page\n";

    const std::string& title = def.jumpText();
    if (!exportMode)
        writeFootnotes(def, title, hidden);
    const bool titled = !def.noTopicTitleAtTop && !forcedPopupRule(def) &&
                        !(!def.hasHelpTopic && m_build.globals.noTopicTitlesAtTop);
    if (titled && !writeTitle(entry, title))
        return false;
    m_buffer += '\n';
    m_emitter.writeParagraphFormat(0, false, true);
    m_buffer += '\n';
    if (titled) {
        if (m_layout.emptyLineSpacing)
            m_buffer += "\\sb0\\sl" + std::to_string(m_layout.emptyLineSpacing);
        m_buffer += "\\par\n";
    }

    const bool contents = ansi::equalNoCase(entry.name, m_build.topics.contentsTopicName());
    if (contents && !contentsTopicReached())
        return false;
    if (!entry.folderTopic) {
        if (!writeContentsList())
            return false;
    } else if (!writeTopicText(entry)) {
        return false;
    }
    return flush(sink);
}

void HelpRtfWriter::writeFootnotes(const THelpDef& def, std::string_view title, bool hidden) {
    const GlobalHelpOptions& g = m_build.globals;
    m_emitter.footnote('$', cutEscaped(title, kMaxTitleFootnote));
    const bool noKeywords = hidden || forcedPopupRule(def);
    if (!noKeywords && !def.topicNameIsNotAKeyword &&
        !(!def.hasHelpTopic && g.topicNamesAreNotKeywords))
        m_emitter.footnote('K', title);
    if (!noKeywords && def.keywords)
        m_emitter.keywordFootnotes('K', *def.keywords);
    if (given(def.macros))
        m_emitter.footnote('!', *def.macros);
    m_emitter.footnote('#', def.contextString, true);
    if (!m_build.browseOff() && !def.browse.empty())
        m_emitter.footnote('+', def.browse, true);
    if (given(def.jumpWin) && m_walker.isKnownWindow(*def.jumpWin))
        m_emitter.footnote('>', *def.jumpWin, true);
}

bool HelpRtfWriter::expandTitleRtf(std::string_view rtf, std::string_view name) {
    return m_walker.expandRtfString(rtf, name);
}

bool HelpRtfWriter::writeTitle(const HelpTopicTable::Entry& entry, std::string_view title) {
    const THelpDef& def = entry.def;
    const GlobalHelpOptions& g = m_build.globals;
    m_emitter.writeParagraphFormat(0, false, g.applyMarginsToTitles);
    const bool nonScrolling =
        def.useNonScrollingTitle || (!def.hasHelpTopic && g.useNonScrollingTitles);
    if (nonScrolling)
        m_buffer += "\\keepn ";
    if (given(def.rtfReplaceTitle)) {
        if (!expandTitleRtf(*def.rtfReplaceTitle, "RTFReplaceTopicTitle"))
            return false;
    } else {
        if (given(def.rtfBeforeTitle) || !g.rtfBeforeTopicTitles.empty()) {
            const bool own = given(def.rtfBeforeTitle);
            if (!expandTitleRtf(own ? *def.rtfBeforeTitle : g.rtfBeforeTopicTitles,
                                own ? "RTFBeforeTopicTitle" : "RTFBeforeTopicTitles"))
                return false;
            m_buffer += ' ';
        } else {
            m_buffer += "{\\b\\cf1\\fs" + std::to_string(m_layout.titleSize) + " ";
        }
        m_buffer += title;

        std::string endRtf;
        if (nonScrolling && given(def.jumpWin) && !ansi::equalNoCase(*def.jumpWin, "MAIN"))
            endRtf =
                m_build.rtfMacros.valueOf("definewin", *def.jumpWin, "insertnonscrollingendrtf")
                    .value_or("");
        if (endRtf == tcml::StatementParser::kInvalid)
            endRtf.clear();
        if (given(def.rtfAfterTitle)) {
            if (!expandTitleRtf(*def.rtfAfterTitle, "RTFAfterTopicTitle"))
                return false;
        } else if (!endRtf.empty()) {
            if (!expandTitleRtf(endRtf, "insertNonScrollingEndrtf"))
                return false;
            m_buffer += '}';
        } else if (!g.rtfAfterTopicTitles.empty()) {
            if (!expandTitleRtf(g.rtfAfterTopicTitles, "RTFAfterTopicTitles"))
                return false;
        } else {
            m_buffer += '}';
        }
    }
    if (m_layout.emptyLineSpacing)
        m_buffer += "\\sb0\\sl" + std::to_string(m_layout.emptyLineSpacing);
    m_buffer += "\\par\n";
    return true;
}

bool HelpRtfWriter::writeContentsList() {
    for (const HelpTopicTable::Entry& e : m_build.topics.entries()) {
        if (!e.folderTopic || leftOutByTags(m_build, e.def))
            continue;
        const THelpDef& d = e.def;
        m_buffer += "\\tab \\plain\\f" + std::to_string(m_layout.lineFont()) + "\\fs" +
                    std::to_string(m_layout.normalSize) + " ";
        // A forced popup is refused as a jump target everywhere else: it is
        // listed as the popup it is, which opens in no window of its own.
        const bool popup = d.forcedPopup;
        m_buffer += popup ? "{\\ul " : "{\\uldb ";
        m_buffer += d.jumpText() + "}{\\v " + d.contextString;
        if (!popup && given(d.jumpWin)) {
            if (!m_walker.isKnownWindow(*d.jumpWin)) {
                messages().error(msg::StatementWindowUnknown, ansi::toUtf8(e.name),
                                 ansi::toUtf8(*d.jumpWin));
                return false;
            }
            m_buffer += ">" + *d.jumpWin;
        }
        m_buffer += "} \\par\n";
    }
    return true;
}

bool HelpRtfWriter::writeTopicText(const HelpTopicTable::Entry& entry) {
    folder::Folder& f = m_build.folder();
    const folder::QzAssociation* topic = f.index().find(entry.name);
    if (!topic) {
        messages().error(msg::CantOpenFile, ansi::toUtf8(entry.name), f.displayName());
        return false;
    }
    TopicStatementSource source(f, *topic);
    switch (source.open()) {
    case tcml::IStatementSource::Status::Ok:
        break;
    case tcml::IStatementSource::Status::Reported:
        return false;
    default:
        messages().error(msg::CantOpenFile, ansi::toUtf8(entry.name), source.fileName());
        return false;
    }
    std::string line;
    for (;;) {
        const tcml::IStatementSource::Status s = source.readLine(line);
        if (s == tcml::IStatementSource::Status::End)
            return true;
        if (s != tcml::IStatementSource::Status::Ok) {
            if (s != tcml::IStatementSource::Status::Reported)
                messages().error(msg::CantOpenFile, ansi::toUtf8(entry.name), source.fileName());
            return false;
        }
        if (!m_walker.walkLine(line)) {
            if (!m_walker.errorLocated())
                m_build.openTopicAt(entry.name, m_walker.errorOffset());
            return false;
        }
    }
}

} // namespace topicraft::helpgen
