/*
 * Adds, renames and deletes topics while keeping the index, the list and the working copy files in
 * agreement. The ways of adding a topic meet in addComplete, which fills the index first, then
 * stores the text, then inserts the row, and undoes the earlier steps when a later one fails.
 * Deleting runs the other way: file, row, index entry. Names typed by the user pass through
 * askName, which converts and normalises them before the index is asked. The folder is marked
 * modified only after an operation has succeeded.
 */
#include "core/folder/topicoperations.h"

#include "core/base/ansi.h"
#include "core/base/fileio.h"
#include "core/base/memoryguard.h"
#include "core/base/messageservice.h"
#include "core/base/stringring.h"
#include "core/folder/defaulttopictext.h"
#include "core/folder/folder.h"
#include "core/folder/itopiceditor.h"
#include "core/folder/topicnames.h"
#include "core/folder/topicnormalize.h"

#include <algorithm>
#include <fcntl.h>
#include <optional>

namespace topicraft::folder {

namespace {

// AtSelection goes through insertPlaced and selects the new row alone; ByKey uses the plain insert
// and leaves the selection to the list.
enum class Placement { ByKey, AtSelection };

// Written before the topic has a row, so a failure leaves no row behind
// that a view would have shown.
bool writeWorkingCopy(const Folder& folder, const std::filesystem::path& wc,
                      std::string_view text) {
    fileio::UniqueFd fd = folder.createWorkingCopy(wc);
    const bool opened = static_cast<bool>(fd);
    const bool written = opened && fileio::writeAll(fd.get(), text.data(), text.size());
    // The result of closing counts as well, since a write error may show up only then. It also has
    // to happen before the file is removed below.
    const bool closed = fd.close();
    if (written && closed)
        return true;
    if (!opened)
        messages().error(msg::CantCreateTempFile, wc.string());
    else
        messages().error(msg::CantWriteFile, stringRing().load(msg::TemporaryFileKind),
                         wc.string());
    // Takes away a partly written file, so a failure leaves no stray working copy.
    fileio::removeFile(wc);
    return false;
}

// Reports the failure itself; callers just return when the path is empty.
std::filesystem::path newWorkingCopy(Folder& folder) {
    std::filesystem::path wc = folder.newWorkingCopyName();
    if (wc.empty())
        messages().error(msg::CantCreateTempFile, folder.scratchDirectory().string());
    return wc;
}

// Without a working copy name the text goes to the folder's spool.
QzAssociation* addComplete(Folder& folder, const NewTopic& topic, const std::filesystem::path* wc,
                           Placement placement) {
    TopicListModel& list = folder.list();
    // Checked before the index or a file is touched, so a full list leaves nothing to undo.
    if (list.count() >= list.rowLimit()) {
        messages().error(msg::NoMoreTopics);
        return nullptr;
    }
    // A null entry is taken to mean that the name exists. Nothing has been written yet, so
    // returning is enough.
    QzAssociation* e = folder.index().addTopic(topic.name, wc ? wc->string() : std::string());
    if (!e) {
        if (topic.reportExisting)
            messages().information(MessageService::programName(), msg::TopicExists,
                                   ansi::toUtf8(topic.name));
        return nullptr;
    }
    // From here on the topic is in the index, and each failure must take it out again. The text
    // goes to exactly one place: the working copy if there is a name for it, otherwise the spool.
    if (wc ? !writeWorkingCopy(folder, *wc, topic.text)
           : !folder.spoolText(e->value(), topic.text)) {
        folder.index().removeTopic(topic.name);
        return nullptr;
    }
    TopicWindowRecord& record = e->value().record();
    // A given record is copied whole, then its order keys are zeroed so that the source topic's
    // place in its own list does not come along.
    if (topic.record) {
        record = *topic.record;
        for (int i = 0; i < TopicWindowRecord::kOrderKeyCount; ++i)
            record.setOrderKey(i, 0);
    } else {
        const FolderHeader& h = folder.header();
        record.setWordWrap(h.word(FolderHeader::WordWrapDefault) != 0);
        record.setAutoIndent(h.word(FolderHeader::AutoIndentDefault) != 0);
    }
    // Must come before the insertion: the list is handed only the key, so the key has to carry the
    // order keys by then.
    e->key().takeOrderKeys(record);
    const int row = placement == Placement::AtSelection ? list.insertPlaced(&e->key(), false)
                                                        : list.insert(&e->key());
    // The list can still refuse the row despite the earlier check. By now there are an index entry
    // and perhaps a file, and both go.
    if (row < 0) {
        folder.index().removeTopic(topic.name);
        if (wc)
            fileio::removeFile(*wc);
        messages().error(msg::NoMoreTopics);
        return nullptr;
    }
    if (placement == Placement::AtSelection)
        list.selectOnly(row);
    folder.setModified();
    return e;
}

// Asks for a name and brings it into the form the index keeps; nothing when
// the user cancels or leaves nothing to use.
std::optional<std::string> askName(Folder& folder, int title, int prompt, std::string_view initial,
                                   bool selectInitial) {
    // A folder without prompts behaves as if the user had cancelled.
    platform::IPrompts* prompts = folder.prompts();
    if (!prompts)
        return std::nullopt;
    platform::InputLineRequest request;
    request.title = StringTable::text(title);
    request.prompt = StringTable::text(prompt);
    request.initial = ansi::toUtf8(initial);
    request.maxLength = static_cast<int>(kMaxTopicNameLength);
    request.selectInitial = selectInitial;
    std::optional<std::string> typed = prompts->inputLine(request);
    if (!typed)
        return std::nullopt;
    std::string name, bad;
    // Text with characters that have no ANSI form is refused with a message naming them; the
    // prompt does not come back by itself.
    if (!ansi::fromUtf8(*typed, name, &bad)) {
        messages().error(msg::NameNotAnsi, *typed, bad);
        return std::nullopt;
    }
    // Runs after the conversion because the length limit counts ANSI bytes, not UTF-8 ones. A name
    // of blanks alone ends up empty and is treated like a cancel.
    name = normalizeTopicName(name);
    if (name.empty())
        return std::nullopt;
    return name;
}

// Either option alone is enough for a prefix. With PrefixDateTime set the date bit makes no
// difference; with only the bit set, the prefix is made without the time.
std::string namePrefix(const Folder& folder, const datetime::Clock& clock) {
    const FolderHeader& h = folder.header();
    const bool withTime = h.word(FolderHeader::PrefixDateTime) != 0;
    const bool date = (h.bytes()[FolderHeader::OptionBits] & FolderHeader::PrefixDateBit) != 0;
    if (!date && !withTime)
        return {};
    const auto form =
        h.word(FolderHeader::LongDate) ? datetime::DateForm::Long : datetime::DateForm::Short;
    return datetime::DateTimeText(clock).topicNamePrefix(form, withTime);
}

} // namespace

QzAssociation* addCompleteTopic(Folder& folder, const NewTopic& topic) {
    std::filesystem::path wc = newWorkingCopy(folder);
    if (wc.empty())
        return nullptr;
    return addComplete(folder, topic, &wc, Placement::AtSelection);
}

// Touches neither the index nor the list; the caller gets just the path of the finished file.
std::filesystem::path writeNewWorkingCopy(Folder& folder, std::string_view text) {
    std::filesystem::path wc = newWorkingCopy(folder);
    if (!wc.empty() && !writeWorkingCopy(folder, wc, text))
        return {};
    return wc;
}

QzAssociation* addTopicWithText(Folder& folder, std::string_view rawName, std::string_view text,
                                TextStore store) {
    return guardMemory([&]() -> QzAssociation* {
        std::string name = cleanTopicName(rawName);
        if (!isStorableTopicName(name)) {
            messages().error(msg::InvalidTopicName, ansi::toUtf8(rawName));
            return nullptr;
        }
        // The final false keeps an existing name quiet: the caller gets null without a message.
        // The text is only a view, so the caller's buffer must last through the call.
        const NewTopic topic{name, text, nullptr, false};
        if (store == TextStore::Spool)
            return addComplete(folder, topic, nullptr, Placement::ByKey);
        std::filesystem::path wc = newWorkingCopy(folder);
        if (wc.empty())
            return nullptr;
        return addComplete(folder, topic, &wc, Placement::ByKey);
    });
}

AddedTopic addTopic(Folder& folder, const AddTopicRequest& request) {
    return guardMemory([&]() -> AddedTopic {
        AddedTopic out;
        // Obtained before the prompt, so that a scratch directory problem shows up before the user
        // has typed a name.
        std::filesystem::path wc = newWorkingCopy(folder);
        if (wc.empty())
            return out;
        std::optional<std::string> name = askName(folder, msg::AddTopicTitle, msg::AddTopicPrompt,
                                                  namePrefix(folder, request.clock), false);
        if (!name)
            return out;
        // Must outlive the call below, which receives only a view into this string.
        const std::optional<std::string> builtin = defaultTopicText(*name);
        // A new topic is never empty: an empty working copy reads as a
        // topic without text.
        out.topic = addComplete(folder, NewTopic{*name, builtin ? std::string_view(*builtin) : " "},
                                &wc, Placement::AtSelection);
        if (!out.topic)
            return AddedTopic{};
        out.defaultText = builtin.has_value();
        const bool noEditor = folder.header().word(FolderHeader::NoEditorOnAdd) != 0;
        // Paste New Topic needs its editor whatever the option says: the
        // clipboard's text would be lost otherwise.
        const bool paste = request.pasteNewTopic && !out.defaultText;
        // With NoEditorOnAdd set, a plain name opens an editor only for a paste, while a name with
        // built-in text opens one regardless. A "~~" name opens none even for a paste, and
        // pasteClipboard then stays false too.
        out.openEditor = !name->starts_with("~~") && (!noEditor || out.defaultText || paste);
        out.pasteClipboard = paste && out.openEditor;
        return out;
    });
}

bool renameTopic(Folder& folder, QzAssociation& topic, std::string_view newName) {
    return guardMemory([&] {
        // A copy, because the old name is still needed while the rename is changing the topic.
        const std::string oldName = topic.name();
        if (newName == oldName)
            return false;
        // Finding this same topic is no clash; that lets a new spelling through should the index
        // treat both as one name.
        if (QzAssociation* present = folder.index().find(newName); present && present != &topic) {
            messages().information(MessageService::programName(), msg::TopicExists,
                                   ansi::toUtf8(newName));
            return false;
        }
        TopicListModel& list = folder.list();
        const int row = list.rowOf(&topic.key());
        TOPICRAFT_ASSERT(row >= 0, return false);
        const int newRow =
            list.rename(row, [&] { return folder.index().renameTopic(oldName, newName); });
        if (newRow < 0) {
            messages().error(msg::InvalidTopicName, ansi::toUtf8(newName));
            return false;
        }
        list.selectOnly(newRow);
        folder.setModified();
        // Takes the name from the topic after the rename, so the title shows what was really
        // stored.
        if (ITopicEditor* editor = folder.editorOf(topic))
            editor->setTopicName(topic.name());
        return true;
    });
}

bool renameSelectedTopic(Folder& folder) {
    const std::vector<int> rows = folder.list().selectedRows();
    // An empty selection gets the same message as one of several topics.
    if (rows.size() != 1) {
        messages().information(MessageService::programName(), msg::SelectOneTopic);
        return false;
    }
    QzAssociation* topic = folder.list().at(rows.front())->entry();
    std::optional<std::string> name =
        askName(folder, msg::RenameTopicTitle, msg::RenameTopicPrompt, topic->name(), true);
    return name && renameTopic(folder, *topic, *name);
}

bool deleteSelectedTopics(Folder& folder, bool ask) {
    return guardMemory([&] {
        TopicListModel& list = folder.list();
        const std::vector<int> rows = list.selectedRows();
        if (rows.empty())
            return false;
        if (ask) {
            const int answer =
                rows.size() == 1
                    ? messages().question(MessageService::programName(), msg::ConfirmDeleteTopic,
                                          ansi::toUtf8(list.at(rows.front())->text()))
                    : messages().question(MessageService::programName(), msg::ConfirmDeleteTopics);
            if (answer != platform::ResultYes)
                return false;
        }
        // Last first, as far as the working copies let go; the rows then
        // leave the list at once, which stays linear however many there are.
        std::vector<int> gone;
        for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
            QzAssociation* topic = list.at(*it)->entry();
            // Closed before its working copy is removed, so no editor stays open on a deleted
            // file.
            if (ITopicEditor* editor = folder.editorOf(*topic))
                editor->closeWithoutSaving();
            const TopicValue& value = topic->value();
            if (value.hasWorkingCopy() && !fileio::removeFile(value.workingCopyName())) {
                messages().error(msg::CantDeleteFile, stringRing().load(msg::TemporaryFileKind),
                                 value.workingCopyName());
                // Stops here but keeps what was done: with rows 2, 5 and 7 selected and the file
                // of 5 refusing, only 7 is deleted. Row 5 stays, though its editor is already
                // closed.
                break;
            }
            gone.push_back(*it);
        }
        // Names are copied while the row numbers still hold; after removeRows they would point at
        // other topics or past the end.
        std::vector<std::string> names;
        names.reserve(gone.size());
        for (int row : gone)
            names.push_back(list.at(row)->text());
        // Rows go before the index entries, since a row leads to its entry and must not outlast
        // it.
        list.removeRows(gone);
        for (const std::string& name : names)
            folder.index().removeTopic(name);
        const bool deleted = !gone.empty();
        if (deleted)
            folder.setModified();
        // Selects the row that moved up into the first selected place, or the new last row. With
        // ten topics and rows 8 and 9 deleted, eight remain and min(8, 7) selects row 7.
        if (deleted && list.count() > 0)
            list.selectOnly(std::min(rows.front(), list.count() - 1));
        return deleted;
    });
}

} // namespace topicraft::folder
