// Jumps in the folder window: link topics followed from the list, topics
// opened from the list recorded on the jump chain, and the end of a jump
// (or of Go Back) in this folder.
#include "app/editors/idocumenthost.h"
#include "app/editors/topiceditor.h"
#include "app/editors/topiceditoropener.h"
#include "app/editors/topiclistview.h"
#include "app/folder/folderwindow.h"
#include "app/jumps/editorjumps.h"
#include "core/base/ansi.h"
#include "core/base/messageservice.h"
#include "core/editing/edittext.h"
#include "core/folder/tmemofile.h"
#include "core/jumps/jumpchain.h"
#include "core/jumps/jumpfollow.h"
#include "core/jumps/jumptext.h"
#include "resources/commandids.h"

#include <QGuiApplication>
#include <QMdiArea>

namespace topicraft::app {

namespace {

// How much of a link topic's text holds its first line.
constexpr std::size_t kLinkLineLimit = 1024;

} // namespace

IEditorJumps* FolderWindow::editorJumps() {
    return &EditorJumps::instance();
}

// Does nothing without a jump chain, or in an untitled folder, which has no path a later return
// could name.
void FolderWindow::recordListPlace(const std::string& topic) {
    if (jumps::JumpChain* chain = host().jumpChain(); chain && !m_folder->untitled())
        chain->record({m_folder->path().string(), topic, true, -1});
}

// With exactly one row selected, a link topic is followed instead of opened; holding Shift opens
// the link topic itself. With several rows, or none, neither the link check nor the recording
// takes place and the command runs directly.
void FolderWindow::openRequested() {
    if (messages().longOperation())
        return;
    const std::vector<int> rows = m_folder->list().selectedRows();
    if (rows.size() == 1) {
        // Asks for the keys held at this moment, not those known from the last event handled.
        const bool shift = (QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier) != 0;
        const std::string name = m_folder->list().at(rows.front())->entry()->name();
        if (!shift && jumps::isLinkTopicName(name)) {
            followLinkTopic();
            return;
        }
        recordListPlace(name);
    }
    runCommand(cmd::OpenSelectedTopics);
}

// The result says whether exactly one topic was selected, not whether a jump took place: a topic
// that can't be read or that yields no target also gives true.
bool FolderWindow::followLinkTopic() {
    const std::vector<int> rows = m_folder->list().selectedRows();
    if (rows.size() != 1)
        return false;
    const folder::QzAssociation& topic = *m_folder->list().at(rows.front())->entry();
    auto reader = m_folder->openContent(topic);
    if (!reader)
        return true;
    std::string text(kLinkLineLimit, '\0');
    if (!reader->readLine(text.data(), text.size(), true))
        text.clear();
    // Cuts the buffer at its first zero: a line "abc" leaves 3 characters of the 1024. The target
    // is then worked out without the zeros behind it.
    text.resize(std::char_traits<char>::length(text.c_str()));
    const std::optional<std::string> target = jumps::linkTopicTarget(topic.name(), text);
    if (!target)
        return true;
    // Recorded only once a target is known, so a link that leads nowhere leaves no entry, and
    // before the host is asked to open the target.
    recordListPlace(topic.name());
    OutsideTarget jump;
    jump.target = ansi::toUtf8(*target);
    if (!m_folder->untitled())
        jump.baseDirectory = m_folder->path().parent_path();
    host().openOutsideTarget(jump);
    return true;
}

// The name arrives as UTF-8 while the index is searched with the ANSI form; a name that can't be
// converted is reported as missing, like one not found.
void FolderWindow::showJumpTopic(const std::string& topic, bool selectOnly,
                                 std::optional<long> caret) {
    std::string name;
    folder::QzAssociation* entry = nullptr;
    if (ansi::fromUtf8(topic, name))
        entry = m_folder->index().find(name);
    if (!entry) {
        messages().information(MessageService::programName(), msg::JumpTopicMissing, topic);
        return;
    }
    activateFolderWindow();
    selectTopic(name);
    if (selectOnly)
        return;
    QMdiArea* area = mdiArea();
    if (!area)
        return;
    TopicEditor* editor = TopicEditorOpener(*this, host(), *area).open(*entry);
    // Start and end are the same, so this places the caret without selecting text.
    if (editor && caret)
        editor->editText().select(static_cast<std::size_t>(*caret),
                                  static_cast<std::size_t>(*caret));
}

} // namespace topicraft::app
