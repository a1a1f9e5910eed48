#pragma once
// One open ZestFolder: its file, header, topic index and topic list, working
// copies and the save sequence. This is the document the folder window shows;
// the window only adapts it (see ifolderhost.h for what flows back).

#include "core/base/bytesink.h"
#include "core/base/uniquefd.h"
#include "core/folder/folderfile.h"
#include "core/folder/folderheader.h"
#include "core/folder/ifolderhost.h"
#include "core/folder/nameregistry.h"
#include "core/folder/topicindex.h"
#include "core/folder/topiclistmodel.h"
#include "core/platform/iprompts.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace topicraft::folder {

class IDesktopFile;
class ITopicEditor;
class ReadAheadSource;
class TextSpool;
class TMemoFile;

class Folder {
public:
    // The first bytes of a new folder's header: the application's defaults.
    using NewFolderDefaults = std::span<const unsigned char, FolderHeader::kNewFolderDefaultsSize>;
    // A new untitled folder whose working copies go into `scratchDirectory`
    // (which must exist), with the built-in header or the given defaults.
    explicit Folder(std::filesystem::path scratchDirectory);
    Folder(std::filesystem::path scratchDirectory, NewFolderDefaults defaults);
    // Deletes working copies, scratch files and SMARTINF.SYM, leaves the
    // open-folder registry and closes the file.
    ~Folder();
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;

    // --- connections to the program around the folder -------------------
    void setHost(IFolderHost* host) { m_host = host ? host : &m_noHost; }
    // The save-file dialog of Save As; without prompts Save As has no name
    // to save under and stops as if cancelled.
    void setPrompts(platform::IPrompts* prompts) { m_prompts = prompts; }
    platform::IPrompts* prompts() const { return m_prompts; }
    void setDesktopFile(IDesktopFile* desktop) { m_desktop = desktop; }
    IFolderHost& host() const { return *m_host; }
    void setEditorRegistry(NameRegistry<ITopicEditor>* editors) { m_editors = editors; }
    void setFolderRegistry(NameRegistry<Folder>* folders) { m_folders = folders; }
    // Long file names decide whether Save As appends ".qxn".
    void setLongFileNames(bool on) { m_longFileNames = on; }

    // --- opening ----------------------------------------------------------
    // Opens the file (held open, locked) and reads it; false after the
    // message, the folder then being unusable.
    bool open(const std::filesystem::path& path);
    // Reads a folder file's structure from `source` (the reader proper).
    bool read(const ByteSource& source);

    // --- state ------------------------------------------------------------
    const std::filesystem::path& path() const { return m_path; }
    bool untitled() const { return m_untitled; }
    std::string displayName() const;
    bool modified() const { return m_modified; }
    void setModified(bool on = true) { m_modified = on; }
    bool desktopChanged() const { return m_desktopChanged; }
    void setDesktopChanged(bool on = true) { m_desktopChanged = on; }
    bool converted() const { return m_converted; }
    // Set while a desktop is recorded (closing) or played back (set-up).
    bool recording() const { return m_recording; }
    void setRecording(bool on) { m_recording = on; }
    bool restoring() const { return m_restoring; }
    void setRestoring(bool on) { m_restoring = on; }
    std::uint16_t saveCounter() const { return m_saveCounter; }
    // The format version found by the last read (0 before any).
    int formatVersion() const { return m_formatVersion; }
    FolderHeader& header() { return m_header; }
    const FolderHeader& header() const { return m_header; }
    TopicIndex& index() { return m_index; }
    const TopicIndex& index() const { return m_index; }
    TopicListModel& list() { return m_list; }
    const TopicListModel& list() const { return m_list; }
    const FolderFile& file() const { return m_file; }
    const std::filesystem::path& scratchDirectory() const { return m_scratch; }

    // Set-up and forced close decide whether closing may be refused.
    void setSetUp(bool done) { m_setUp = done; }
    void setForcedClose(bool on) { m_forcedClose = on; }

    // --- topics and their texts --------------------------------------------
    // "N0000000", "N0000001", ... in the scratch directory; from the
    // 10,000,000th on, a unique name from the template "QXNOTEXXXXXX" (that
    // file is created). Empty when no name can be made.
    std::filesystem::path newWorkingCopyName();
    // Opens a name newWorkingCopyName gave for the working copy's first text:
    // created exclusively, never through a link. A name from the template
    // stands as the empty file made for it, taken only while it is still that.
    fileio::UniqueFd createWorkingCopy(const std::filesystem::path& name) const;
    std::uint32_t workingCopyCounter() const { return m_workingCopyCounter; }
    void setWorkingCopyCounter(std::uint32_t n) { m_workingCopyCounter = n; }

    // Gives the topic a working copy holding its text; an open editor is
    // asked to store its text first (and, with `closeEditor`, to close).
    bool makeWorkingCopy(QzAssociation& topic, bool closeEditor);
    // Where texts not in a working copy are read from: the open folder file
    // unless another source is given (a folder read from memory). Null
    // restores the file.
    void setContentSource(const ByteSource* source) { m_content = source ? source : &m_file; }
    // A reader of the topic's text, or null after the message.
    std::unique_ptr<TMemoFile> openContent(const QzAssociation& topic) const;
    // Stores the text of a new topic that has no working copy yet in the
    // folder's text spool (one scratch file for many topics) and points the
    // topic at it; false after the message. Meant for many new topics at
    // once: each made its own working copy first when it is edited.
    bool spoolText(TopicValue& value, std::string_view text);
    // Writes the spool's buffer into its file; false after the message, the
    // texts that were only in the buffer then gone (spoolHolds tells which).
    bool flushSpool();
    // How many bytes of the spool are in its file (not only in its buffer).
    std::int64_t spoolWritten() const;
    // Whether the spool still holds the spooled topic's text.
    bool spoolHolds(const TopicValue& value) const;
    // --- saving ---------------------------------------------------------------
    // Whether a save with nothing changed writes a file: the Save command
    // writes only the desktop then; closing, Save As and upgrading always write.
    enum class SaveMode { IfModified, Always };

    // The Save command: editors store their modified texts, then Save of the
    // own path; an untitled folder runs Save As.
    bool saveCommand();
    // The Save As command: asks for the name through the prompts.
    bool saveAsCommand();
    // Save As to a chosen file (the steps after the dialog).
    bool saveAs(std::filesystem::path chosen);
    // The core save sequence to the folder's own file (Save As has its own
    // target); false after the message, with the folder and its file as they were.
    bool save(SaveMode mode);
    // Writes the whole folder as a folder file into `sink` (the writer
    // proper); the content ranges of the topics in the written bytes go to
    // `placed` when given. False after the message.
    struct Placement {
        TopicValue* value;
        std::int64_t start;
        std::int64_t length;
    };
    bool write(ByteSink& sink, std::vector<Placement>* placed = nullptr);
    // The close-time questions; true when the folder may close.
    bool canClose();

    // The three file names a save to `target` uses (the temporary file is
    // given another unique name when this one is taken).
    static std::filesystem::path temporaryName(const std::filesystem::path& target);
    static std::filesystem::path backupName(const std::filesystem::path& target);
    static std::filesystem::path finalName(const std::filesystem::path& target);

    // Brings the window's rectangle into the header when it changed (or was
    // never stored while the folder restores its desktop).
    void updateWindowRectInHeader();

    // The open topic editors of this folder.
    std::vector<ITopicEditor*> editors() const;
    // The same with their topics, in topic-list order.
    struct OpenEditor {
        QzAssociation* topic;
        ITopicEditor* editor;
    };
    std::vector<OpenEditor> openEditors() const;
    // The topic's open editor, if any.
    ITopicEditor* editorOf(const QzAssociation& topic) const;

    // The open folder (this one included) whose file is `path`, if any.
    Folder* findOpenFolder(const std::filesystem::path& path) const;

    // Open editors with changes write them into their working copies (and
    // the folder counts as modified); false when one fails.
    bool storeModifiedEditors();

private:
    // A new file standing under its final name, locked, not yet the folder's own.
    struct NewFile {
        fileio::UniqueFd fd;
        std::filesystem::path path;
        bool renamed = false; // the final name is not the target's (no extension)
    };
    bool saveTo(const std::filesystem::path& target, SaveMode mode, NewFile& out);
    bool writeNewFile(const std::filesystem::path& target, NewFile& out);
    bool installNewFile(const std::filesystem::path& realTarget, const std::filesystem::path& temp,
                        NewFile& out);
    bool checkStorableNames() const;
    // The topic's text where the save can copy it from as it is (the folder
    // file read through `file`, or the spool's mapping), checked as its
    // reader checks it and already stored as the writer stores it.
    bool storedText(const TopicValue& value, const ReadAheadSource& file,
                    std::string_view& out) const;
    // Takes `path` as the folder's own path and keeps the open-folder
    // registry in step with it.
    void setPath(const std::filesystem::path& path);
    void clearTopics();

    std::filesystem::path m_path;
    bool m_untitled = true;
    bool m_modified = false;
    bool m_desktopChanged = false;
    bool m_converted = false;
    bool m_setUp = true;
    bool m_forcedClose = false;
    bool m_recording = false;
    bool m_restoring = false;
    bool m_longFileNames = true;
    std::uint16_t m_saveCounter = 0;
    int m_formatVersion = 0;
    FolderHeader m_header;
    FolderFile m_file;
    const ByteSource* m_content = &m_file;
    std::unique_ptr<TextSpool> m_spool;
    TopicListModel m_list;
    TopicIndex m_index;
    std::filesystem::path m_scratch;
    std::uint32_t m_workingCopyCounter = 0;

    IFolderHost m_noHost;
    IFolderHost* m_host = &m_noHost;
    platform::IPrompts* m_prompts = nullptr;
    IDesktopFile* m_desktop = nullptr;
    NameRegistry<ITopicEditor>* m_editors = nullptr;
    NameRegistry<Folder>* m_folders = nullptr;
};

} // namespace topicraft::folder
