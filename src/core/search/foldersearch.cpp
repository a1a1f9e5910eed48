/*
 * Searches a folder's topic list row by row, in each topic's name first and then, if asked, in its
 * stored text. confirm() puts the dialog's answers into the shared record; find(), replace() and
 * findNext() then choose the start and run walk(), which leaves names to checkName() and passes a
 * hit in the text to the host's editor. The selected row is the position kept between calls, so a
 * later findNext() resumes from it. selectContaining() instead goes through the whole list and
 * marks the rows that match.
 */
#include "core/search/foldersearch.h"

#include "core/base/ansi.h"
#include "core/base/memoryguard.h"
#include "core/base/messageservice.h"
#include "core/base/stringring.h"
#include "core/folder/folder.h"
#include "core/folder/topicoperations.h"
#include "core/search/contentscan.h"
#include "core/search/searchmatcher.h"

namespace topicraft::search {

namespace {

// While texts are searched, every this many rows the row reached is shown.
constexpr int kShowEvery = 5;

// The status text (and the cancel window, when there is one) for as long as
// a walk runs; gone before an editor takes the search over, which shows its own.
class WalkStatus {
public:
    WalkStatus() = default;
    WalkStatus(const WalkStatus&) = delete;
    WalkStatus& operator=(const WalkStatus&) = delete;
    ~WalkStatus() { end(); }

    void begin(IFolderSearchHost* cancelWindow) {
        messages().longOperationOn(StringTable::text(msg::SearchingText));
        m_on = true;
        if (cancelWindow)
            messages().setCancelWindowCloser([cancelWindow] { cancelWindow->closeCancelWindow(); });
    }
    // May be called twice: walk() ends the status before it shows a message or hands over, and the
    // destructor then finds m_on false and does nothing.
    void end() {
        if (m_on)
            messages().longOperationOff();
        m_on = false;
    }

private:
    bool m_on = false;
};

// Pending input is processed first, so that an Escape pressed during the walk is seen by the test
// that follows.
bool cancelled() {
    messages().processPending();
    return messages().escape();
}

std::string caption() {
    return stringRing().load(msg::SearchReplaceTitle);
}

} // namespace

FolderSearch::FolderSearch(folder::Folder& folder, editing::SharedSearch& shared,
                           editing::WindowId window, IFolderSearchHost& host)
    : m_folder(folder), m_shared(shared), m_window(window), m_host(host) {}

// To be asked before replace(), which does not test the order itself; findNext() repeats the test
// because it can resume a replace later.
bool FolderSearch::replaceAllowed() const {
    if (m_folder.list().userOrder())
        return true;
    messages().information(MessageService::programName(), msg::ReplaceNotSorted);
    return false;
}

// An empty search text leaves the shared record and the state of the last search untouched.
// Otherwise the hand-over state is cleared, so that a new search reads the current topic's text
// again.
bool FolderSearch::confirm(SearchDialog dialog, const editing::SearchRecord& confirmed) {
    if (confirmed.searchText.empty())
        return false;
    editing::SearchRecord& record = m_shared.record();
    const bool continueBit = record.continueFromCurrentTopic;
    record = confirmed;
    // Selecting covers the whole list and does not use this flag, so the value of the last find or
    // replace is kept for the next one.
    if (dialog == SearchDialog::SelectContaining)
        record.continueFromCurrentTopic = continueBit;
    record.replaceMode = dialog == SearchDialog::Replace;
    m_shared.setLastSearchFolder(m_window);
    m_foundInName = m_replaced = m_handedOver = false;
    m_handedTopic = nullptr;
    return true;
}

// walk() begins at the first selected row, so selecting row 0 here is what makes it start from the
// top.
void FolderSearch::startAtFirstRowUnlessContinuing() {
    if (!m_shared.record().continueFromCurrentTopic && m_folder.list().count() > 0)
        m_folder.list().selectOnly(0);
}

void FolderSearch::find() {
    m_shared.record().replaceMode = false;
    const bool fromTop = !m_shared.record().continueFromCurrentTopic;
    startAtFirstRowUnlessContinuing();
    // Starting at the first topic, its name is searched as well; only a
    // search that goes on from the current row passes over the name it
    // stands on, which is usually the one found last.
    walk(fromTop, true);
}

void FolderSearch::replace() {
    m_shared.record().replaceMode = true;
    startAtFirstRowUnlessContinuing();
    // Unlike find(), this also checks the name of the starting row when it continues from the
    // current topic, so that the selected topic can be renamed too.
    walk(true, true);
}

FindNextStep FolderSearch::findNext(bool fromEditor) {
    const editing::SearchRecord& r = m_shared.record();
    if (r.replaceMode && !m_folder.list().userOrder()) {
        messages().information(MessageService::programName(), msg::ReplaceNotSorted);
        return FindNextStep::Searched;
    }
    // A replace without prompting is resumed only if the last search was confirmed in this window
    // or the last walk handed a topic to an editor; otherwise the caller is told to open the
    // dialog. A find, or a replace that prompts, needs only a search text.
    const bool mayGoOn = !r.replaceMode || r.promptOnReplace ||
                         m_shared.lastSearchFolder() == m_window || m_handedOver;
    if (r.searchText.empty() || !mayGoOn)
        return r.replaceMode ? FindNextStep::OpenReplaceDialog : FindNextStep::OpenFindDialog;
    // The current row's name is passed over; its text is too when the call comes from an editor.
    walk(false, !fromEditor);
    return FindNextStep::Searched;
}

// Returns true only when the topic was renamed. `ended` is set only on a name clash, where any
// answer but Yes ends the walk; after a failed renameTopic() it keeps the caller's value.
bool FolderSearch::rename(folder::QzAssociation& topic, const std::string& newName, bool& ended) {
    // Finding the topic itself under the new name is no clash.
    if (folder::QzAssociation* present = m_folder.index().find(newName);
        present && present != &topic) {
        const int answer =
            messages().question(caption(), msg::ReplacedNameExists, ansi::toUtf8(newName));
        ended = answer != platform::ResultYes;
        return false;
    }
    if (!folder::renameTopic(m_folder, topic, newName))
        return false;
    m_replaced = true;
    m_folder.host().repaintList();
    return true;
}

// Tells walk() how to go on with this row: Contents searches its text next, NextRow skips the
// text, EndWalk stops with the row selected. A find stops at the first matching name, while a
// replace may go on to the text.
FolderSearch::Step FolderSearch::checkName(int row, const SearchMatcher& matcher) {
    const editing::SearchRecord& r = m_shared.record();
    folder::TopicListModel& list = m_folder.list();
    folder::QzAssociation* topic = list.at(row)->entry();
    const std::string name = topic->name();
    if (!matcher.matches(name))
        return Step::Contents;
    // Set even if the name is then left as it is, because it decides which message walk() shows at
    // the end of the list.
    m_foundInName = true;
    list.selectOnly(row);
    if (!r.replaceMode)
        return Step::EndWalk;
    const std::string newName = matcher.replacedName(name, r.replaceText);
    if (newName == name)
        return Step::Contents;
    if (newName.empty()) {
        messages().warning(msg::EmptyReplacedName, ansi::toUtf8(name));
        return Step::Contents;
    }
    if (r.promptOnReplace) {
        const int answer = messages().question(caption(), msg::ReplaceOccurrence);
        // No keeps the name but still has the topic's text searched; any answer other than Yes or
        // No ends the walk.
        if (answer == platform::ResultNo)
            return Step::Contents;
        if (answer != platform::ResultYes)
            return Step::EndWalk;
    }
    bool ended = false;
    if (!rename(*topic, newName, ended))
        // A name already there: Yes goes on with the next row.
        return ended ? Step::EndWalk : Step::NextRow;
    // Without allOccurrences one renamed topic completes the replace, and its text is not searched
    // in this walk.
    return r.allOccurrences ? Step::Contents : Step::EndWalk;
}

void FolderSearch::walk(bool nameAtStart, bool contentAtStart) {
    guardMemory([&] {
        folder::TopicListModel& list = m_folder.list();
        if (list.count() == 0)
            return true;
        const std::vector<int> selected = list.selectedRows();
        const int start = selected.empty() ? 0 : selected.front();
        list.selectOnly(start);
        // The text an editor was given the last hit of is the editor's now:
        // going over it again would only hand the same hit over once more.
        if (m_handedOver && list.at(start)->entry() == m_handedTopic)
            contentAtStart = false;
        // Cleared once used, so the text is passed over only by the walk that directly follows the
        // hand-over.
        m_handedOver = false;
        m_handedTopic = nullptr;

        const editing::SearchRecord r = m_shared.record();
        const SearchMatcher matcher(r.searchText, r.caseSensitive);
        const bool silentReplaceAll = r.replaceMode && !r.promptOnReplace && r.allOccurrences;
        WalkStatus status;
        // Only a replace that runs through without questions gets a cancel window. If it cannot be
        // opened, nothing has been searched or changed yet, and the status has not begun.
        if (silentReplaceAll && !m_host.openCancelWindow())
            return false;
        status.begin(silentReplaceAll ? &m_host : nullptr);

        for (int row = start; row < list.count(); ++row) {
            if (row != start || nameAtStart) {
                if (cancelled())
                    return true;
                const Step step = checkName(row, matcher);
                if (step == Step::EndWalk)
                    return true;
                if (step == Step::NextRow)
                    continue;
            }
            if (!r.alsoContents || (row == start && !contentAtStart))
                continue;
            if (cancelled())
                return true;
            folder::QzAssociation* topic = list.at(row)->entry();
            // A topic open in an editor counts as a hit without a scan, since scanContent() reads
            // the folder's content and not the editor's. The host gets the topic and the search
            // terms, and the walk ends whether or not it accepts them.
            bool hit = m_folder.editorOf(*topic) != nullptr;
            if (!hit) {
                const ContentScan scan = scanContent(m_folder, *topic, matcher);
                // Ends the walk without the closing message, as the reader has already shown why
                // the text could not be read.
                if (scan == ContentScan::Unreadable)
                    return false;
                hit = scan == ContentScan::Found;
            }
            if (hit) {
                list.selectOnly(row);
                status.end();
                m_handedOver = m_host.handOver(*topic, r);
                if (m_handedOver)
                    m_handedTopic = topic;
                return true;
            }
            // Counted from the starting row: with a start at row 3, rows 7 and 12 are shown. Rows
            // whose text is not searched never get here.
            if ((row - start) % kShowEvery == kShowEvery - 1) {
                list.selectOnly(row);
                m_folder.host().repaintList();
            }
        }
        status.end();
        // m_foundInName lasts until the next confirm(), so a findNext() that runs out after
        // earlier name hits reports the end of the list and not a missing text.
        if (r.alsoContents || m_foundInName) {
            list.selectOnly(list.count() - 1);
            messages().information(MessageService::programName(), msg::SearchReachedEnd);
        } else {
            messages().information(MessageService::programName(), msg::TextNotFound,
                                   ansi::toUtf8(r.searchText));
        }
        return true;
    });
    if (messages().longOperation())
        messages().longOperationOff();
}

void FolderSearch::selectContaining() {
    m_shared.record().replaceMode = false;
    guardMemory([&] {
        folder::TopicListModel& list = m_folder.list();
        const editing::SearchRecord& r = m_shared.record();
        const SearchMatcher matcher(r.searchText, r.caseSensitive);
        list.clearSelection();
        WalkStatus status;
        status.begin(nullptr);
        for (int row = 0; row < list.count(); ++row) {
            // Cancelling, like an unreadable text below, stops the loop but keeps the rows
            // selected so far.
            if (cancelled())
                break;
            const folder::QzAssociation* topic = list.at(row)->entry();
            bool hit = matcher.matches(topic->name());
            // A matching name settles the row, so its text is read only when the name does not
            // match.
            if (!hit && r.alsoContents) {
                const ContentScan scan = scanContent(m_folder, *topic, matcher);
                if (scan == ContentScan::Unreadable)
                    break;
                hit = scan == ContentScan::Found;
            }
            if (hit)
                list.setSelected(row, true);
        }
        return true;
    });
    if (messages().longOperation())
        messages().longOperationOff();
}

} // namespace topicraft::search
