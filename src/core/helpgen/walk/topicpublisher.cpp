/*
 * Publishes one help topic to two listeners: what surrounds the text goes to the frame events, and
 * the text itself, through the walker, to the text events. publish() applies the tags, then sends
 * keys, title and text start, and ends with the folder's text or a generated contents list;
 * publishText() sends the text alone. The walker is told of the topic first, since title RTF and
 * lines both pass through it. A false from any step stops the topic there, so a listener can see a
 * title start without its end.
 */
#include "core/helpgen/walk/topicpublisher.h"

#include "core/base/ansi.h"
#include "core/base/messageservice.h"
#include "core/folder/folder.h"
#include "core/folder/tmemofile.h"
#include "core/helpgen/analysis/helpbuild.h"
#include "core/helpgen/analysis/topicstatementsource.h"

#include <algorithm>
#include <cstring>

namespace topicraft::helpgen {

namespace {

// The next line of `rest`, its line end included, and `rest` after it. A
// line longer than the editor's limit comes in pieces of that size, as the
// editor would have broken it; a line ends at a NUL character, as the
// statement language reads it (`nuls`: the text may hold one).
std::string_view nextLine(std::string_view& rest, bool nuls) {
    // `rest` must not be empty, or the caller's loop would make no progress. "ab\ncd" gives "ab\n"
    // and then "cd".
    const std::size_t limit = std::min(rest.size(), TopicStatementSource::kMaxLine);
    const void* lf = std::memchr(rest.data(), '\n', limit);
    const std::size_t length = lf ? static_cast<const char*>(lf) - rest.data() + 1 : limit;
    std::string_view line = rest.substr(0, length);
    // `rest` moves past the whole line before the cut at a NUL, so what stands between the NUL and
    // the line end is dropped and not taken for a line of its own.
    rest.remove_prefix(length);
    if (!nuls)
        return line;
    if (const void* nul = std::memchr(line.data(), '\0', line.size()))
        line =
            line.substr(0, static_cast<std::size_t>(static_cast<const char*>(nul) - line.data()));
    return line;
}

bool given(const OptionalText& v) {
    return v && !v->empty();
}

} // namespace

TopicPublisher::TopicPublisher(HelpBuild& build, ITopicFrameEvents& frame, ITopicTextEvents& text)
    : m_build(build), m_frame(frame), m_text(text), m_walker(build, text) {}

// Either condition is enough: a skipIfTag tag that is in use, or a skipIfNotTag tag that is not.
// An empty tag leaves nothing out.
bool TopicPublisher::leftOutByTags(const THelpDef& def) const {
    return (!def.rare().skipIfTag.empty() && m_build.tagInUse(def.rare().skipIfTag)) ||
           (!def.rare().skipIfNotTag.empty() && !m_build.tagInUse(def.rare().skipIfNotTag));
}

bool TopicPublisher::forcedPopupRule(const THelpDef& def) const {
    return def.forcedPopup && m_build.globals.noKeywordsTitleForForcedPopups;
}

// The result holds pointers and views into `def`, so it may be used only while the topic table's
// entry stays unchanged.
TopicKeys TopicPublisher::keys(const THelpDef& def, bool hidden) const {
    const GlobalHelpOptions& g = m_build.globals;
    TopicKeys k;
    k.title = def.jumpText();
    const bool noKeywords = hidden || forcedPopupRule(def);
    // The global option reaches only topics without hasHelpTopic; the others are ruled by their
    // own topicNameIsNotAKeyword. Hidden topics and forced popups under the global rule lose the
    // title keyword and their own keywords alike.
    k.titleIsKeyword = !noKeywords && !def.topicNameIsNotAKeyword &&
                       !(!def.hasHelpTopic && g.topicNamesAreNotKeywords);
    if (!noKeywords && def.keywords)
        k.keywords = &*def.keywords;
    if (given(def.rare().macros))
        k.macros = &*def.rare().macros;
    k.contextString = def.contextString;
    if (!m_build.browseOff() && !def.browse.empty())
        k.browse = def.browse;
    // An unknown window is dropped here without a message, whereas contentsList() treats it as an
    // error.
    if (given(def.rare().jumpWin) && m_walker.isKnownWindow(*def.rare().jumpWin))
        k.window = *def.rare().jumpWin;
    return k;
}

// A topic left out by its tags returns true with no events sent, and only `leftOut` tells it from
// a published one. With skipMeansHide the topic is written after all, as hidden.
bool TopicPublisher::publish(const HelpTopicTable::Entry& entry, bool* leftOut) {
    const THelpDef& def = entry.def;
    const bool excluded = leftOutByTags(def);
    if (leftOut)
        *leftOut = excluded && !def.skipMeansHide;
    if (excluded && !def.skipMeansHide)
        return true;
    const bool hidden = excluded;
    m_walker.beginTopic(entry.name, def, hidden);
    m_frame.topicStart(entry, hidden);
    m_frame.topicKeys(keys(def, hidden));

    const bool titled = !def.noTopicTitleAtTop && !forcedPopupRule(def) &&
                        !(!def.hasHelpTopic && m_build.globals.noTopicTitlesAtTop);
    if (titled && !title(entry, def.jumpText()))
        return false;
    m_frame.textStart(titled);

    const bool contents = ansi::equalNoCase(entry.name, m_build.topics.contentsTopicName());
    // The callback runs between the text start and the first line of the contents topic, and its
    // false ends the publishing.
    if (contents && !m_build.exportMode() && m_onContentsTopic && !m_onContentsTopic())
        return false;
    // An entry with no topic in the folder has no text to read, so its body is the generated list.
    return entry.folderTopic ? text(entry) : contentsList();
}

// Sends no frame events and does not look at the tags: the caller decides about `hidden`.
bool TopicPublisher::publishText(const HelpTopicTable::Entry& entry, bool hidden) {
    m_walker.beginTopic(entry.name, entry.def, hidden);
    return text(entry);
}

bool TopicPublisher::expandTitleRtf(std::string_view rtf, std::string_view name) {
    m_text.rtfSourceBegin(RtfSource::Macro, name);
    // The result is kept until the source is closed, so that begin and end stay paired even when
    // the expansion fails.
    const bool ok = m_walker.expandRtfString(rtf, name);
    m_text.rtfSourceEnd();
    return ok;
}

// Replacement RTF stands in for everything between titleStart() and titleEnd(), the title text
// included. Otherwise RTF before the title, the title and what follows it are sent in that order,
// and the topic's own RTF wins over the global one.
bool TopicPublisher::title(const HelpTopicTable::Entry& entry, std::string_view title) {
    const THelpDef& def = entry.def;
    const GlobalHelpOptions& g = m_build.globals;
    const bool nonScrolling =
        def.useNonScrollingTitle || (!def.hasHelpTopic && g.useNonScrollingTitles);
    m_frame.titleStart(nonScrolling);
    if (given(def.rare().rtfReplaceTitle)) {
        if (!expandTitleRtf(*def.rare().rtfReplaceTitle, "RTFReplaceTopicTitle"))
            return false;
    } else {
        if (given(def.rare().rtfBeforeTitle) || !g.rtfBeforeTopicTitles.empty()) {
            const bool own = given(def.rare().rtfBeforeTitle);
            if (!expandTitleRtf(own ? *def.rare().rtfBeforeTitle : g.rtfBeforeTopicTitles,
                                own ? "RTFBeforeTopicTitle" : "RTFBeforeTopicTitles"))
                return false;
            m_frame.titleAfterRtf();
        } else {
            m_frame.titleLookStart();
        }
        m_frame.titleText(title);

        std::string endRtf;
        // Only a non-scrolling title in a window other than MAIN can have end RTF from its window
        // definition; an invalid value counts as none.
        if (nonScrolling && given(def.rare().jumpWin) &&
            !ansi::equalNoCase(*def.rare().jumpWin, "MAIN"))
            endRtf = m_build.rtfMacros
                         .valueOf("definewin", *def.rare().jumpWin, "insertnonscrollingendrtf")
                         .value_or("");
        if (endRtf == tcml::StatementParser::kInvalid)
            endRtf.clear();
        // The first that is given wins: the topic's own RTF, the window's end RTF, the global RTF.
        // titleLookEnd() follows only the window's RTF or the absence of all three.
        if (given(def.rare().rtfAfterTitle)) {
            if (!expandTitleRtf(*def.rare().rtfAfterTitle, "RTFAfterTopicTitle"))
                return false;
        } else if (!endRtf.empty()) {
            if (!expandTitleRtf(endRtf, "insertNonScrollingEndrtf"))
                return false;
            m_frame.titleLookEnd();
        } else if (!g.rtfAfterTopicTitles.empty()) {
            if (!expandTitleRtf(g.rtfAfterTopicTitles, "RTFAfterTopicTitles"))
                return false;
        } else {
            m_frame.titleLookEnd();
        }
    }
    m_frame.titleEnd();
    return true;
}

// Lists the folder's topics in table order. Those the tags exclude are missing even when
// skipMeansHide has them written. An unknown window ends the list with an error after the earlier
// lines have been sent.
bool TopicPublisher::contentsList() {
    for (const HelpTopicTable::Entry& e : m_build.topics.entries()) {
        if (!e.folderTopic || leftOutByTags(e.def))
            continue;
        const THelpDef& d = e.def;
        // A forced popup is refused as a jump target everywhere else: it is
        // listed as the popup it is, which opens in no window of its own.
        const bool popup = d.forcedPopup;
        std::string_view window;
        if (!popup && given(d.rare().jumpWin)) {
            if (!m_walker.isKnownWindow(*d.rare().jumpWin)) {
                messages().error(msg::StatementWindowUnknown, ansi::toUtf8(e.name),
                                 ansi::toUtf8(*d.rare().jumpWin));
                return false;
            }
            window = *d.rare().jumpWin;
        }
        m_frame.contentsEntry(d, popup, window);
    }
    return true;
}

bool TopicPublisher::text(const HelpTopicTable::Entry& entry) {
    folder::Folder& f = m_build.folder();
    const folder::QzAssociation* topic = f.index().find(entry.name);
    if (!topic) {
        messages().error(msg::CantOpenFile, ansi::toUtf8(entry.name), f.displayName());
        return false;
    }
    // The reader shows its own message when the text cannot be reached.
    const std::unique_ptr<folder::TMemoFile> reader = f.openContent(*topic);
    if (!reader)
        return false;
    // The whole text in one piece, cut into lines where it lies: a line read
    // character by character into a buffer of its own cost more than the
    // walk of it.
    reader->readAll(m_textBuffer);
    // The lines are views into m_textBuffer, which must stay untouched until the walk is over.
    std::string_view rest = m_textBuffer;
    // One search of the whole text spares nextLine() a search in each line when there is no NUL.
    const bool nuls = std::memchr(rest.data(), '\0', rest.size()) != nullptr;
    while (!rest.empty()) {
        const std::string_view line = nextLine(rest, nuls);
        if (!m_walker.walkLine(line)) {
            // When the walker has not located the error itself, the topic is opened at the offset
            // it reports.
            if (!m_walker.errorLocated())
                m_build.openTopicAt(entry.name, m_walker.errorOffset());
            return false;
        }
    }
    // A read that broke off is noticed only here, after the lines that did arrive have been
    // walked.
    if (reader->readError()) {
        messages().error(msg::CantOpenFile, ansi::toUtf8(entry.name), f.displayName());
        return false;
    }
    return true;
}

} // namespace topicraft::helpgen
