/*
 * Runs searches and replacements in one edit window from its own copy of a search record. find()
 * and replace() store the confirmed record in the shared one and copy it back, findNext() copies
 * what was shared last, and continueFolderSearch() takes the folder's record without touching the
 * shared one; all four end in run(). run() searches from the end of the selection, so each hit it
 * selects is also the starting point for the next one.
 */
#include "core/editing/editorsearch.h"

#include "core/base/ansi.h"
#include "core/base/memoryguard.h"
#include "core/base/messageservice.h"

namespace topicraft::editing {

EditorSearch::EditorSearch(SharedSearch& shared, WindowId window)
    : m_shared(shared), m_window(window) {}

void EditorSearch::find(EditText& edit, const SearchRecord& confirmed) {
    if (confirmed.searchText.empty())
        return;
    m_shared.record() = confirmed;
    m_shared.record().replaceMode = false;
    m_record = m_shared.record();
    m_handedOver = false;
    run(edit);
}

void EditorSearch::replace(EditText& edit, const SearchRecord& confirmed) {
    if (confirmed.searchText.empty())
        return;
    m_shared.record() = confirmed;
    m_shared.record().replaceMode = true;
    m_record = m_shared.record();
    m_handedOver = false;
    run(edit);
}

FindNextStep EditorSearch::findNext(EditText& edit) {
    if (m_handedOver)
        return FindNextStep::FolderContinues;
    const SearchRecord& shared = m_shared.record();
    if (shared.searchText.empty())
        return shared.replaceMode ? FindNextStep::OpenReplaceDialog : FindNextStep::OpenFindDialog;
    if (shared.replaceMode && !shared.promptOnReplace && m_shared.lastSearchWindow() != m_window)
        return FindNextStep::OpenReplaceDialog;
    m_record = shared;
    run(edit);
    return FindNextStep::Searched;
}

void EditorSearch::continueFolderSearch(EditText& edit, const SearchRecord& record) {
    m_record = record;
    m_handedOver = true;
    // An empty selection at 0 makes run() begin with the first character, because it searches from
    // the selection's end.
    edit.select(0, 0);
    run(edit);
}

bool EditorSearch::selectFromTop(EditText& edit, std::string_view text) {
    if (text.empty())
        return false;
    return guardMemory([&] {
        // The offset found in the lowered copy is used on the real text, so ansi::lower() has to
        // keep the length; run() relies on the same.
        const std::size_t at = ansi::lower(edit.buffer().text()).find(ansi::lower(text));
        if (at == std::string::npos)
            return false;
        edit.select(at, at + text.size());
        return true;
    });
}

void EditorSearch::run(EditText& edit) {
    // Set before searching, so even a run without a hit makes this the window where Find Next may
    // replace without prompting.
    m_shared.setLastSearchWindow(m_window);
    ITextBuffer& buffer = edit.buffer();
    const SearchRecord& r = m_record;
    const bool repeat = r.replaceMode && r.allOccurrences;
    guardMemory([&] {
        const bool fold = !r.caseSensitive;
        const std::string needle = fold ? ansi::lower(r.searchText) : r.searchText;
        const std::string replacement = r.replaceText;
        // The text as searched, kept in step with the buffer's replacements,
        // so a replace-all reads the buffer once.
        std::string hay = fold ? ansi::lower(buffer.text()) : buffer.text();

        messages().longOperationOn(StringTable::text(msg::SearchingText));
        bool failed = false;
        bool replacedSilently = false;
        for (;;) {
            messages().processPending();
            if (messages().escape())
                break;
            // Relies on replaceSelection() leaving the selection's end behind the new text;
            // otherwise replacing "a" with "aa" would keep finding its own output.
            const std::size_t at = hay.find(needle, buffer.selectionEnd());
            if (at == std::string::npos) {
                failed = true;
                break;
            }
            edit.select(at, at + needle.size());
            if (r.replaceMode) {
                bool replaceIt = true;
                if (r.promptOnReplace) {
                    buffer.placeNextBoxBelowCaretLine();
                    const int answer = messages().question(
                        StringTable::text(msg::SearchReplaceTitle), msg::ReplaceOccurrence);
                    // An answer other than Yes or No ends the run with the hit still selected. No
                    // also keeps it selected, which lets the next pass start behind it.
                    if (answer != platform::ResultYes && answer != platform::ResultNo)
                        break;
                    replaceIt = answer == platform::ResultYes;
                }
                if (replaceIt) {
                    if (!edit.acceptsChange(needle.size(), replacement.size()))
                        break;
                    buffer.replaceSelection(replacement);
                    // Offsets in the copy and the buffer must stay equal, so the same edit is made
                    // here, lowered when the copy is.
                    hay.replace(at, needle.size(), fold ? ansi::lower(replacement) : replacement);
                    replacedSilently = replacedSilently || !r.promptOnReplace;
                }
            }
            if (!repeat)
                break;
        }
        messages().longOperationOff();
        // Running out of hits is the normal end of a silent replace-all that replaced something,
        // so it is not reported. With prompting the flag stays false, and the message appears even
        // after some Yes answers.
        if (failed && !(repeat && replacedSilently))
            messages().information(MessageService::programName(), msg::TextNotFound,
                                   ansi::toUtf8(r.searchText));
        return true;
    });
    // An out-of-memory mid-run must not leave the status line claiming a search.
    if (messages().longOperation())
        messages().longOperationOff();
}

} // namespace topicraft::editing
