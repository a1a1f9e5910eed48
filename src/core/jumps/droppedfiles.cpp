/*
 * Dropped files are handled one by one, each imported as a topic or given a link topic. Import
 * settles its questions before the loop: modified editors are stored first, then the join-lines
 * answer is taken for the whole batch. Inside the loop Escape is checked before a file and pending
 * messages are processed after it, which keeps a long drop responsive. A failure or cancel ends
 * the batch, and the count reached so far is returned.
 */
#include "core/jumps/droppedfiles.h"

#include "core/base/ansi.h"
#include "core/base/filenames.h"
#include "core/base/memoryguard.h"
#include "core/base/messageservice.h"
#include "core/folder/folder.h"
#include "core/folder/textimport.h"
#include "core/folder/topicnames.h"
#include "core/folder/topicoperations.h"

namespace topicraft::jumps {

namespace fs = std::filesystem;

namespace {

// More files than this show the long-operation text and may be stopped.
constexpr std::size_t kQuietFiles = 5;

// Application-wide: the join-lines answer given last time.
int g_joinLines = platform::ResultYes;

// Shows the long-operation text for as long as it lives, so leaving the loop or the function by
// whatever way takes it down. The flag is kept so that the text is switched off only where it was
// switched on.
class DropStatus {
public:
    explicit DropStatus(bool on) : m_on(on) {
        if (m_on)
            messages().longOperationOn(StringTable::text(msg::ImportingTopics));
    }
    ~DropStatus() {
        if (m_on)
            messages().longOperationOff();
    }
    DropStatus(const DropStatus&) = delete;
    DropStatus& operator=(const DropStatus&) = delete;

private:
    bool m_on;
};

// Only a line feed without a carriage return before it gets one: "a\nb\r\nc" becomes
// "a\r\nb\r\nc", and existing pairs are not doubled.
std::string withCrLf(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (c == '\n' && (out.empty() || out.back() != '\r'))
            out += '\r';
        out += c;
    }
    return out;
}

// Both the short and the full name go through here, so the name looked up in the index is exactly
// the one the topic is created with.
std::string linkName(std::string_view shown) {
    return folder::cleanTopicName(folder::withoutControlCharacters(
        MessageService::formatFromTable(msg::FileLinkName, shown)));
}

} // namespace

LinkOutcome addFileLink(folder::Folder& folder, const fs::path& file) {
    std::error_code ec;
    const fs::path full = fs::absolute(file, ec).lexically_normal();
    std::string fullAnsi, shownAnsi, bad;
    // When the absolute path cannot be formed, `full` is empty and the path as given is used
    // instead. Both the path and the shown name must convert to ANSI; otherwise the result is
    // Failed, which ends the whole drop.
    if (!ansi::fromUtf8((ec ? file : full).string(), fullAnsi, &bad) ||
        !ansi::fromUtf8(displayName(file), shownAnsi, &bad)) {
        messages().error(msg::FileNameNotAnsi, file.string(), bad);
        return LinkOutcome::Failed;
    }
    const std::string caption(StringTable::text(msg::DroppingLinks));
    std::string name = linkName(shownAnsi);
    if (folder.index().find(name)) {
        // Yes goes on to the full name, Cancel ends the drop, and any other answer skips just this
        // file.
        const int answer = messages().question(caption, msg::LinkNameExists, ansi::toUtf8(name));
        if (answer == platform::ResultCancel)
            return LinkOutcome::Cancelled;
        if (answer != platform::ResultYes)
            return LinkOutcome::Skipped;
        name = linkName(fullAnsi);
        if (folder.index().find(name)) {
            messages().information(caption, msg::LinkFullNameExists, ansi::toUtf8(name));
            return LinkOutcome::Skipped;
        }
    }
    // The text holds the full path whichever name was chosen, so a link under the short name still
    // leads to the right file.
    const std::string text = withCrLf(MessageService::formatFromTable(msg::FileLinkText, fullAnsi));
    if (!folder::addCompleteTopic(folder, folder::NewTopic{name, text, nullptr, false}))
        return LinkOutcome::Failed;
    return LinkOutcome::Added;
}

int dropFiles(folder::Folder& folder, std::span<const fs::path> files, DroppedFilesAction action) {
    return guardMemory([&] {
        bool join = false;
        if (action == DroppedFilesAction::Import) {
            if (!folder.storeModifiedEditors())
                return 0;
            const int answer = messages().questionDefaulting(
                g_joinLines, MessageService::programName(), msg::JoinLinesQuestion);
            // Cancel returns before g_joinLines is changed, so it does not become the next default
            // button.
            if (answer == platform::ResultCancel)
                return 0;
            g_joinLines = answer;
            join = answer == platform::ResultYes;
        }
        // Created after the questions, so the text does not stand behind them. Five files stay
        // quiet, six show it.
        DropStatus status(files.size() > kQuietFiles);
        int handled = 0;
        for (const fs::path& file : files) {
            if (messages().escape())
                break;
            if (action == DroppedFilesAction::Import) {
                // A span of a single file, so that Escape can be checked and the count kept
                // between files.
                if (!folder::importWholeFiles(folder, std::span<const fs::path>(&file, 1), join))
                    break;
            } else {
                const LinkOutcome outcome = addFileLink(folder, file);
                if (outcome == LinkOutcome::Cancelled || outcome == LinkOutcome::Failed)
                    break;
            }
            // A skipped link counts as handled too: three files with the second one skipped return
            // 3.
            ++handled;
            messages().processPending();
        }
        return handled;
    });
}

} // namespace topicraft::jumps
