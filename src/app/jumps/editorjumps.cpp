/*
 * Turns topics and files dropped on a topic editor into jump text, and follows the jump at the
 * caret. Both drop methods gather names, let the jumps functions format them and pass the result
 * to insertAtCaret. followAtCaret parses the text around the caret, records the present place in
 * the jump chain, then opens a topic of the same folder or gives the target to the host. One
 * shared instance serves all callers, so the last jump-or-reference answer and the guard against
 * overlapping file drops hold across editors.
 */
#include "app/jumps/editorjumps.h"

#include "app/editors/idocumenthost.h"
#include "app/editors/itopicdroptarget.h"
#include "app/editors/itopiceditorowner.h"
#include "app/editors/topiceditor.h"
#include "app/editors/topiceditoropener.h"
#include "app/editors/topiclistview.h"
#include "core/base/ansi.h"
#include "core/base/memoryguard.h"
#include "core/base/messageservice.h"
#include "core/editing/edittext.h"
#include "core/editing/itextbuffer.h"
#include "core/folder/folder.h"
#include "core/jumps/jumpchain.h"
#include "core/jumps/jumpfollow.h"
#include "core/jumps/jumptext.h"
#include "core/settings/programsettings.h"
#include "core/settings/settingscatalogue.h"

#include <QMdiArea>

namespace topicraft::app {

namespace {

// More dropped files than this show the progress text and may be stopped.
constexpr std::size_t kQuietFiles = 5;

// The last answer is offered as the default and is replaced when the user chooses; cancelling
// returns nothing and leaves it alone. Choice 1 is the reference, any other the jump.
std::optional<jumps::DroppedAs> askJumpOrReference(IDocumentHost& host, int& lastChoice) {
    platform::ChoiceRequest request;
    request.dialog = "INSERTJUMP";
    request.title = std::string(StringTable::text(msg::InsertJumpDialogTitle));
    request.choices = {std::string(StringTable::text(msg::InsertJumpChoice)),
                       std::string(StringTable::text(msg::InsertReferenceChoice))};
    request.defaultChoice = lastChoice;
    const std::optional<int> chosen = host.prompts().choose(request);
    if (!chosen)
        return std::nullopt;
    lastChoice = *chosen;
    return *chosen == 1 ? jumps::DroppedAs::Reference : jumps::DroppedAs::Jump;
}

// With empty text the editor is neither changed nor activated, as when the first dropped file
// already failed.
void insertAtCaret(TopicEditor& editor, const std::string& text) {
    if (text.empty())
        return;
    editor.editText().insert(text, true);
    editor.activate();
}

} // namespace

EditorJumps& EditorJumps::instance() {
    static EditorJumps jumps;
    return jumps;
}

void EditorJumps::insertDroppedTopics(TopicEditor& editor, const TopicDrop& drop) {
    if (!drop.source || !editor.topic())
        return;
    folder::Folder& source = drop.source->folder();
    const bool crossFolder = &source != &editor.owner().folder();
    // This test comes before the kind of text is chosen, so topics from another untitled folder
    // are refused even where quoted names would do.
    if (crossFolder && source.untitled()) {
        messages().information(StringTable::text(msg::InsertJumpTitle), msg::UntitledJumpTarget);
        return;
    }
    const std::vector<int> rows = drop.source->selectedRows();
    if (rows.empty())
        return;
    guardMemory([&] {
        std::vector<std::string> names;
        for (int row : rows)
            names.push_back(source.list().at(row)->entry()->name());
        const std::string topic = editor.topic()->name();
        jumps::DroppedAs kind = jumps::DroppedAs::Jump;
        std::string folderFile;
        // The order matters: a topic that takes quoted names gets them even from another folder,
        // and the question is left for drops within one folder. If no branch applies, kind stays a
        // plain jump.
        if (jumps::takesQuotedNames(topic)) {
            kind = jumps::DroppedAs::QuotedName;
        } else if (crossFolder) {
            kind = jumps::DroppedAs::FolderJump;
            std::string bad;
            // The folder's path goes into the topic text, which is ANSI, so a path that can't be
            // converted stops the whole insertion.
            if (!ansi::fromUtf8(source.path().string(), folderFile, &bad)) {
                messages().error(msg::FileNameNotAnsi, source.path().string(), bad);
                return false;
            }
        } else if (jumps::asksJumpOrReference(topic) &&
                   !editor.hostServices().programSettings().readFlag(settings::kNoAskJumpRef)) {
            const std::optional<jumps::DroppedAs> chosen =
                askJumpOrReference(editor.hostServices(), m_lastJumpChoice);
            if (!chosen)
                return false;
            kind = *chosen;
        }
        insertAtCaret(editor, jumps::droppedTopicsText(kind, names, folderFile));
        return true;
    });
}

void EditorJumps::insertDroppedFiles(TopicEditor& editor,
                                     const std::vector<std::filesystem::path>& files) {
    // A drop that arrives while one is being inserted is refused.
    if (m_insertingFiles || messages().longOperation() || files.empty())
        return;
    m_insertingFiles = true;
    guardMemory([&] {
        // Five files go in quietly; a sixth turns on the progress text and the Escape check.
        const bool status = files.size() > kQuietFiles;
        if (status)
            messages().longOperationOn(StringTable::text(msg::DroppingFileLinks));
        std::vector<std::string> names;
        for (const std::filesystem::path& file : files) {
            if (status && messages().escape())
                break;
            std::string name, bad;
            if (!ansi::fromUtf8(file.string(), name, &bad)) {
                messages().error(msg::FileNameNotAnsi, file.string(), bad);
                // Leaving the loop keeps the names gathered so far: if the third of eight files
                // can't be converted, the first two are still inserted. Escape ends the loop in
                // the same way.
                break;
            }
            names.push_back(std::move(name));
            if (status)
                messages().processPending();
        }
        // Stands after the loop so that both early exits also end the long operation.
        if (status)
            messages().longOperationOff();
        insertAtCaret(editor, jumps::droppedFilesText(names));
        return true;
    });
    // Without this reset every later file drop would be refused, since the one instance lives as
    // long as the program.
    m_insertingFiles = false;
}

// Does nothing without a chain or a topic, or in an untitled folder, where there is no saved file
// to return to.
void EditorJumps::recordPlace(TopicEditor& editor) {
    jumps::JumpChain* chain = editor.hostServices().jumpChain();
    const folder::Folder& folder = editor.owner().folder();
    if (!chain || !editor.topic() || folder.untitled())
        return;
    // The caret is capped before the cast to int: position 40000 is recorded as 32767.
    chain->record({folder.path().string(), editor.topic()->name(), false,
                   static_cast<int>(std::min<std::size_t>(editor.buffer().caret(), 0x7FFF))});
}

// True means that a jump was found at the caret and dealt with, not that its target opened: a
// missing topic also returns true, after its message.
bool EditorJumps::followAtCaret(TopicEditor& editor) {
    if (messages().longOperation() || !editor.topic())
        return false;
    const std::string text = editor.buffer().text();
    const std::optional<jumps::JumpTarget> jump = jumps::jumpAt(text, editor.buffer().caret());
    if (!jump)
        return false;
    // The place is recorded before the target is looked up, so the chain gets the starting point
    // even when the topic turns out to be missing.
    recordPlace(editor);
    folder::Folder& folder = editor.owner().folder();
    if (jump->kind == jumps::JumpTarget::Kind::Topic) {
        folder::QzAssociation* topic = folder.index().find(jump->target);
        if (!topic) {
            messages().information(MessageService::programName(), msg::JumpTopicMissing,
                                   ansi::toUtf8(jump->target));
            return true;
        }
        if (QMdiArea* area = editor.mdiArea())
            TopicEditorOpener(editor.owner(), editor.hostServices(), *area).open(*topic);
        return true;
    }
    OutsideTarget target;
    target.target = ansi::toUtf8(jump->target);
    // For a folder saved as /docs/manual the base directory is /docs; for an untitled folder it
    // stays empty.
    if (!folder.untitled())
        target.baseDirectory = folder.path().parent_path();
    editor.hostServices().openOutsideTarget(target);
    return true;
}

} // namespace topicraft::app
