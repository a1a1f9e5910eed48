#include "core/folder/topiccopy.h"

#include "core/base/ansi.h"
#include "core/base/fileio.h"
#include "core/base/filenames.h"
#include "core/base/memoryguard.h"
#include "core/base/messageservice.h"
#include "core/folder/folder.h"
#include "core/folder/tmemofile.h"
#include "core/folder/topicnames.h"
#include "core/folder/topicoperations.h"

#include <string>
#include <vector>

namespace topicraft::folder {

namespace {

// Status text and escape for the length of an operation, ended on every path.
struct LongOperation {
    explicit LongOperation(int textId) { messages().longOperationOn(StringTable::text(textId)); }
    ~LongOperation() { messages().longOperationOff(); }
    LongOperation(const LongOperation&) = delete;
    LongOperation& operator=(const LongOperation&) = delete;
};

std::string folderName(const Folder& folder) {
    return folder.untitled() ? std::string(StringTable::text(msg::UntitledName))
                             : folder.path().string();
}

// The target topic takes the source's text, word wrap, auto indent and
// window record, keeping its own order keys. Its old working copy goes only
// once the new one is written, so a failure leaves it as it was.
bool replaceTopic(Folder& target, QzAssociation& topic, const QzAssociation& from,
                  std::string_view text) {
    std::filesystem::path wc = writeNewWorkingCopy(target, text);
    if (wc.empty())
        return false;
    TopicValue& value = topic.value();
    const std::string old = value.hasWorkingCopy() ? value.workingCopyName() : std::string();
    value.setWorkingCopyName(wc.string());
    if (!old.empty())
        fileio::removeFile(old);
    TopicWindowRecord record = from.value().record();
    for (int i = 0; i < TopicWindowRecord::kOrderKeyCount; ++i)
        record.setOrderKey(i, value.record().orderKey(i));
    value.record() = record;
    target.setModified();
    const int row = target.list().rowOf(&topic.key());
    if (row >= 0)
        target.list().refreshRow(row);
    return true;
}

enum class Step { Copied, Skipped, Stop };

Step copyOne(Folder& target, const Folder& source, const QzAssociation& from, bool& fronted) {
    std::string text;
    std::unique_ptr<TMemoFile> reader = source.openContent(from);
    if (!reader || !reader->readAll(text))
        return Step::Stop;
    auto front = [&] {
        if (!fronted)
            target.host().bringToFront();
        fronted = true;
    };
    QzAssociation* present = target.index().find(from.name());
    if (!present) {
        front();
        return addCompleteTopic(target, NewTopic{from.name(), text, &from.value().record()})
                   ? Step::Copied
                   : Step::Stop;
    }
    const int answer = messages().question(MessageService::programName(), msg::ReplaceTopicInFolder,
                                           folderName(target), ansi::toUtf8(from.name()));
    if (answer == platform::ResultCancel)
        return Step::Stop;
    if (answer != platform::ResultYes)
        return Step::Skipped;
    front();
    // Its editor closes first, so that nothing it holds is written over the copy.
    if (!target.makeWorkingCopy(*present, true)) {
        messages().warning(msg::SkippingReplace, ansi::toUtf8(from.name()));
        return Step::Skipped;
    }
    return replaceTopic(target, *present, from, text) ? Step::Copied : Step::Stop;
}

} // namespace

int copyDroppedTopics(Folder& target, Folder& source, const TopicDrop& drop) {
    if (&target == &source)
        return 0;
    return guardMemory([&] {
        TopicListModel& from = source.list();
        std::vector<QzAssociation*> dropped;
        for (int row : from.selectedRows())
            dropped.push_back(from.at(row)->entry());
        if (dropped.empty())
            return 0;
        // Texts still in the source's editors travel with their topics.
        if (!source.storeModifiedEditors())
            return 0;
        std::vector<QzAssociation*> copied;
        bool fronted = false;
        bool stopped = false;
        {
            LongOperation status(msg::CopyingTopics);
            for (QzAssociation* topic : dropped) {
                if (messages().escape()) {
                    stopped = true;
                    break;
                }
                const Step step = copyOne(target, source, *topic, fronted);
                if (step == Step::Stop) {
                    stopped = true;
                    break;
                }
                if (step == Step::Copied)
                    copied.push_back(topic);
            }
        }
        if (dropped.size() == 1 && copied.size() == 1)
            target.list().selectOnly(target.list().findExact(copied.front()->name()));
        // Cancel or a failure ends the operation at once: the source keeps
        // every topic, the target what came before.
        if (drop.move && !stopped && !copied.empty()) {
            // Only what arrived in the target may leave the source: a topic
            // answered No, skipped, or not reached stays where it is.
            from.clearSelection();
            for (QzAssociation* topic : copied)
                from.setSelected(from.rowOf(&topic->key()), true);
            if (drop.noConfirmMove ||
                messages().question(MessageService::programName(), msg::DeleteMovedTopics,
                                    folderName(source)) == platform::ResultYes)
                deleteSelectedTopics(source, false);
        }
        return static_cast<int>(copied.size());
    });
}

int linkDroppedTopics(Folder& target, const Folder& source) {
    if (&target == &source || source.untitled())
        return 0;
    return guardMemory([&] {
        std::vector<const QzAssociation*> dropped;
        for (int row : source.list().selectedRows())
            dropped.push_back(source.list().at(row)->entry());
        // The names and texts of topics are ANSI; file names are UTF-8.
        std::string file, shown, bad;
        if (!ansi::fromUtf8(source.path().string(), file, &bad) ||
            !ansi::fromUtf8(displayName(source.path()), shown, &bad)) {
            messages().error(msg::FileNameNotAnsi, source.path().string(), bad);
            return 0;
        }
        LongOperation status(msg::DroppingLinks);
        int made = 0;
        for (const QzAssociation* topic : dropped) {
            if (messages().escape())
                break;
            const std::string name = cleanTopicName(
                MessageService::formatFromTable(msg::FolderLinkName, shown, topic->name()));
            if (target.index().find(name))
                continue;
            std::string text;
            for (char c :
                 MessageService::formatFromTable(msg::FolderLinkText, file, topic->name())) {
                if (c == '\n')
                    text += '\r';
                text += c;
            }
            if (!addCompleteTopic(target, NewTopic{name, text, nullptr, false}))
                break;
            ++made;
        }
        return made;
    });
}

} // namespace topicraft::folder
