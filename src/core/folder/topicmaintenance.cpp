/*
 * Applies one command to the selected topics in a single pass, or readies the folder to be handed
 * out. Changes land in a topic's window record or, for word wrap, in its open editor. The two
 * commands that alter topics mark the folder once, after their loop, and only if something
 * differed. Preparing a distribution keeps a fixed order: ask, close the editors, save, then reset
 * the desktops.
 */
#include "core/folder/topicmaintenance.h"

#include "core/base/memoryguard.h"
#include "core/base/messageservice.h"
#include "core/editing/wordcounter.h"
#include "core/folder/folder.h"
#include "core/folder/itopiceditor.h"
#include "core/folder/tmemofile.h"

#include <string>
#include <vector>

namespace topicraft::folder {

namespace {

// The result holds pointers to the entries, not copies, so it is good only while those topics stay
// in the folder.
std::vector<QzAssociation*> selectedTopics(const Folder& folder) {
    std::vector<QzAssociation*> out;
    for (int row : folder.list().selectedRows())
        out.push_back(folder.list().at(row)->entry());
    return out;
}

} // namespace

int resetSelectedSizes(Folder& folder) {
    if (folder.header().word(FolderHeader::OpenAtLastPosition) == 0)
        return 0;
    return guardMemory([&] {
        int changed = 0;
        for (int row : folder.list().selectedRows()) {
            TopicWindowRecord& r = folder.list().at(row)->entry()->value().record();
            // A topic with no stored placement is passed over and not counted: with three rows
            // selected and one such among them, the result is 2.
            if (!r.rect().recorded())
                continue;
            r.setRect(Rect16::notRecorded());
            r.setSelection(0, 0);
            folder.list().refreshRow(row); // its icon shows no stored size now
            ++changed;
        }
        if (changed)
            folder.setDesktopChanged();
        return changed;
    });
}

std::optional<bool> forceWordWrap(Folder& folder) {
    return guardMemory([&]() -> std::optional<bool> {
        const std::vector<QzAssociation*> topics = selectedTopics(folder);
        if (topics.empty())
            return std::nullopt;
        const int answer = messages().question(MessageService::programName(), msg::ForceWordWrap);
        // Any other answer leaves before the first write. The caller must tell this empty result
        // from a contained false, which means the user chose No.
        if (answer != platform::ResultYes && answer != platform::ResultNo)
            return std::nullopt;
        const bool on = answer == platform::ResultYes;
        folder.header().setWord(FolderHeader::WordWrapDefault, on ? 1 : 0);
        folder.host().setNewFolderWordWrap(on);
        bool changed = false;
        for (QzAssociation* topic : topics) {
            TopicWindowRecord& r = topic->value().record();
            // With an editor open, its setting is the one compared and changed; this branch leaves
            // the record alone.
            if (ITopicEditor* editor = folder.editorOf(*topic)) {
                if (editor->wordWrap() != on) {
                    editor->setWordWrap(on);
                    changed = true;
                }
            } else if (r.wordWrap() != on) {
                r.setWordWrap(on);
                changed = true;
            }
        }
        if (changed)
            folder.setModified();
        return on;
    });
}

std::optional<WordCount> countSelectedWords(Folder& folder) {
    return guardMemory([&]() -> std::optional<WordCount> {
        const std::vector<QzAssociation*> topics = selectedTopics(folder);
        if (topics.empty())
            return std::nullopt;
        // What the editors show is what is counted.
        if (!folder.storeModifiedEditors())
            return std::nullopt;
        editing::WordCounter counter;
        std::string text;
        for (const QzAssociation* topic : topics) {
            counter.add(topic->name());
            // Name and content are closed as separate texts, so three topics give the counter six
            // texts.
            counter.endText();
            std::unique_ptr<TMemoFile> reader = folder.openContent(*topic);
            // One unreadable topic drops the whole count; no partial sum is shown or returned.
            if (!reader || !reader->readAll(text))
                return std::nullopt;
            counter.add(text);
            counter.endText();
        }
        messages().information(MessageService::programName(), msg::SelectedWordCounts,
                               static_cast<long>(counter.words()),
                               static_cast<long>(counter.characters()));
        return WordCount{counter.words(), counter.characters()};
    });
}

bool prepareDistributable(Folder& folder, const std::function<bool(Folder&)>& closeAndRecord) {
    folder.setModified();
    if (folder.header().restoreDesktop() != 0 && !folder.editors().empty()) {
        const int answer =
            messages().question(MessageService::programName(), msg::DistributeDesktop);
        if (answer == platform::ResultCancel)
            return false;
        // On No, or without a callback, the editors stay open and the save goes ahead.
        if (answer == platform::ResultYes && closeAndRecord && !closeAndRecord(folder)) {
            // Some editors may have recorded their windows before one refused, so those records
            // are cleared again.
            folder.index().resetAllDesktops();
            return false;
        }
    }
    const bool saved = folder.saveCommand();
    // Must follow the save, which still has to find the recorded desktops. It runs whether or not
    // the save succeeded.
    folder.index().resetAllDesktops();
    return saved;
}

} // namespace topicraft::folder
