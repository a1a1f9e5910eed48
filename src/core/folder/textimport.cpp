/*
 * Turns text files into topics of a folder, either many from a delimited file or one from each
 * whole file. The public functions run their work inside guardMemory; those that start from files
 * first let open editors store their changes, and stop if that fails. A TextReader then delivers
 * the lines, ImportedText wraps that same reader, and TopicImporter takes the texts from it.
 * Whatever way an import ends once an importer exists, its finish() is called, and the folder's
 * import filter is touched only after success.
 */
#include "core/folder/textimport.h"

#include "core/base/ansi.h"
#include "core/base/memoryguard.h"
#include "core/base/messageservice.h"
#include "core/base/stringring.h"
#include "core/folder/filebytesource.h"
#include "core/folder/folder.h"
#include "core/folder/importedtext.h"
#include "core/folder/textreader.h"
#include "core/folder/topicimporter.h"
#include "core/folder/topicnames.h"
#include "core/folder/topicnormalize.h"

namespace topicraft::folder {

namespace fs = std::filesystem;

namespace {

// The line buffer of the import: lines before the first delimiter and name
// lines are read up to this length.
constexpr std::size_t kLineBuffer = 32767;
// "*." and three characters.
constexpr std::size_t kFilterExtension = 3;
// The longest filter is "*." and three characters, 5 in all, which stays below this size.
constexpr int kImportFilterSize = 6;
// More files than this show the long-operation status.
constexpr std::size_t kQuietFiles = 5;

// The status text with Escape to cancel, for as long as the import runs.
class ImportStatus {
public:
    // The flag is kept so that the destructor ends the long operation only when this object began
    // it; every return path of an import then restores the status.
    explicit ImportStatus(bool on) : m_on(on) {
        if (m_on)
            messages().longOperationOn(stringRing().load(msg::ImportingTopics));
    }
    ~ImportStatus() {
        if (m_on)
            messages().longOperationOff();
    }
    ImportStatus(const ImportStatus&) = delete;
    ImportStatus& operator=(const ImportStatus&) = delete;

private:
    bool m_on;
};

const char* textKind() {
    return stringRing().load(msg::TextFileKind);
}

// Leaves the old filter alone when the name has no extension, ends in a bare dot, or has an
// extension that cannot be converted to ANSI. A longer extension is cut: "notes.text" gives
// "*.tex".
void takeImportFilter(Folder& folder, const fs::path& file) {
    std::string ext, bad;
    const std::string dotted = file.extension().string();
    if (dotted.size() < 2 || !ansi::fromUtf8(dotted.substr(1), ext, &bad))
        return;
    folder.header().setFixedString(FolderHeader::ImportFilter, kImportFilterSize,
                                   "*." + ext.substr(0, kFilterExtension));
}

// Reads up to the first line that begins with the delimiter line.
bool findFirstDelimiter(TextReader& reader, std::string_view shownName,
                        std::string_view delimiter) {
    std::string line;
    TextReader::Status s = reader.readLine(line, kLineBuffer);
    // The reader judges the text when it fills its first buffer, so the answer is there only after
    // a first read. An empty file gives End instead of a line and is reported below as holding no
    // topic.
    if (s == TextReader::Status::Line && !reader.looksLikeText()) {
        messages().error(msg::NotATextFile, shownName);
        return false;
    }
    // Only the beginning of a line has to match, in any case, so characters after the delimiter do
    // no harm. A line longer than kLineBuffer arrives in pieces, and each piece is compared as a
    // line of its own.
    while (s == TextReader::Status::Line && !ansi::startsWithNoCase(line, delimiter))
        s = reader.readLine(line, kLineBuffer);
    if (s == TextReader::Status::Error)
        messages().error(msg::CantReadFile, textKind(), shownName);
    else if (s == TextReader::Status::End)
        messages().error(msg::NoTopicInFile, shownName);
    return s == TextReader::Status::Line;
}

bool importDelimited(Folder& folder, const ByteSource& source, std::string_view shownName,
                     const settings::TextImportOptions& options, bool askToReplace) {
    // Without a delimiter nothing could separate one topic from the next, so this is refused
    // before anything is read.
    if (options.delimiterLine.empty()) {
        messages().error(msg::DelimiterRequired);
        return false;
    }
    ImportStatus status(true);
    TextReader reader(source);
    if (!findFirstDelimiter(reader, shownName, options.delimiterLine))
        return false;
    // The loop below and this object read from one shared position. The delimiter must already be
    // consumed here, and each name line must be read before importTopic takes the text that
    // follows it.
    ImportedText text(reader, options.delimiterLine, options.joinLines);
    TopicImporter importer(folder, text, shownName);
    importer.askToReplace(askToReplace);
    std::string line;
    const auto importAll = [&] {
        for (;;) {
            const TextReader::Status s = reader.readLine(line, kLineBuffer);
            // A file that ends right after a delimiter line has no further name; that is a normal
            // end, not a failure.
            if (s == TextReader::Status::End)
                return true;
            if (s == TextReader::Status::Error) {
                messages().error(msg::CantReadFile, textKind(), shownName);
                return false;
            }
            std::string name = normalizeTopicName(line);
            // A name line that is blank after normalizing still begins a topic, which gets the
            // stock name.
            if (name.empty())
                name = stringRing().load(msg::EmptyTopicName);
            if (!importer.importTopic(name, options.appendDuplicates))
                return false;
            // When the text ended without meeting another delimiter, the file is used up.
            // Otherwise the delimiter is behind the reader and the next line is a name.
            if (!importer.reachedDelimiter())
                return true;
        }
    };
    // The result is stored first and finish() stands on the left of the && so that it runs even
    // after a failed import; the other order would skip it.
    const bool imported = importAll();
    return importer.finish() && imported;
}

// Returns true for a file that was imported or skipped by consent, and false to stop the whole
// run. `skipped` lets the caller tell the first two apart.
bool importWholeFile(Folder& folder, const fs::path& file, bool joinLines, bool& skipped) {
    skipped = false;
    const std::string shown = file.string();
    std::error_code ec;
    const fs::path full = fs::absolute(file, ec);
    std::string path, bad;
    // If the absolute path cannot be found, the path as given is used. The name must be ANSI
    // because it becomes part of the topic's name.
    if (!ansi::fromUtf8((ec ? file : full).string(), path, &bad)) {
        messages().error(msg::FileNameNotAnsi, shown, bad);
        return false;
    }
    const std::string name = normalizeTopicName(
        withoutControlCharacters(formatText(StringTable::text(msg::CopyOfFile), path)));
    const std::string caption = stringRing().load(msg::ImportWholeFilesTitle);
    // Checked before the file is opened, so an existing topic costs no reading. Any answer but Yes
    // ends the import of the remaining files too.
    if (folder.index().find(name)) {
        skipped = true;
        return messages().question(caption, msg::FileAlreadyTopic, shown) == platform::ResultYes;
    }
    FileByteSource source;
    if (!source.open(file)) {
        messages().error(msg::CantOpenFile, textKind(), shown);
        return false;
    }
    TextReader reader(source);
    // Started by hand because looksLikeText() is asked before any line has been read.
    if (reader.start() == TextReader::Status::Error) {
        messages().error(msg::CantReadFile, textKind(), shown);
        return false;
    }
    // Unlike the delimited import, which refuses such a file, this one lets the user go on.
    if (!reader.looksLikeText() &&
        messages().question(caption, msg::NotTextContinue, shown) != platform::ResultYes)
        return false;
    // No delimiter is given, since the whole file is to become one topic.
    ImportedText text(reader, {}, joinLines);
    TopicImporter importer(folder, text, shown);
    const bool imported = importer.importTopic(name, false);
    return importer.finish() && imported;
}

} // namespace

// Works on bytes alone: unlike the overload for a file, it neither stores open editors nor changes
// the import filter, so a caller that needs these must do them itself.
bool importTopicsFromText(Folder& folder, const ByteSource& source, std::string_view shownName,
                          const settings::TextImportOptions& options, bool askToReplace) {
    return guardMemory(
        [&] { return importDelimited(folder, source, shownName, options, askToReplace); });
}

bool importTopicsFromText(Folder& folder, const fs::path& file,
                          const settings::TextImportOptions& options, bool askToReplace) {
    return guardMemory([&] {
        if (!folder.storeModifiedEditors())
            return false;
        FileByteSource source;
        if (!source.open(file)) {
            messages().error(msg::CantOpenFile, textKind(), file.string());
            return false;
        }
        if (!importDelimited(folder, source, file.string(), options, askToReplace))
            return false;
        takeImportFilter(folder, file);
        return true;
    });
}

// On Cancel the options stay as they were.
bool askJoinLines(settings::TextImportOptions& options) {
    const int answer =
        messages().question(stringRing().load(msg::ImportWholeFilesTitle), msg::JoinLinesQuestion);
    if (answer == platform::ResultCancel)
        return false;
    options.joinLines = answer == platform::ResultYes;
    return true;
}

bool importWholeFiles(Folder& folder, std::span<const fs::path> files, bool joinLines) {
    return guardMemory([&] {
        if (!folder.storeModifiedEditors())
            return false;
        // Six files or more show the status; up to five run without it.
        ImportStatus status(files.size() > kQuietFiles);
        for (const fs::path& file : files) {
            bool skipped = false;
            if (!importWholeFile(folder, file, joinLines, skipped))
                return false;
            // Set after each imported file, so the last usable extension stays: a.txt followed by
            // b.doc leaves "*.doc".
            if (!skipped)
                takeImportFilter(folder, file);
        }
        return true;
    });
}

} // namespace topicraft::folder
