#include "core/folder/textexport.h"

#include "core/base/ansi.h"
#include "core/base/fileio.h"
#include "core/base/memoryguard.h"
#include "core/base/messageservice.h"
#include "core/base/stringring.h"
#include "core/folder/folder.h"
#include "core/folder/outputguard.h"
#include "core/folder/textwriter.h"
#include "core/folder/topiccontents.h"

#include <cerrno>
#include <charconv>

namespace topicraft::folder {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kBreakColumnDigits = 3;
constexpr int kLastExportFileSize = 80;

// The column as the settings hold it; anything but a number, or a negative
// one, means no breaking.
int breakColumn(const settings::TextExportOptions& options) {
    if (!options.breakLines)
        return 0;
    const std::string_view text = ansi::trimBlanks(options.breakColumn);
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size())
        return 0;
    return value > 0 ? value : 0;
}

const char* textKind() {
    return stringRing().load(msg::TextFileKind);
}

// The old file under the name with extension BAK, replacing an older backup.
// A symbolic link under the name is replaced by the export, not followed, so
// there is no old file of ours to keep: what it points at stays untouched.
bool keepBackup(const fs::path& file) {
    std::error_code ec;
    if (fs::is_symlink(fs::symlink_status(file, ec)))
        return true;
    const fs::path& real = file;
    const fs::path backup = fs::path(real).replace_extension("BAK");
    if (backup == real)
        return true;
    if (fileio::nameExists(backup)) {
        if (fileio::isReadOnlyFile(backup)) {
            messages().error(msg::BackupReadOnly, backup.string());
            return false;
        }
        if (!fileio::removeFile(backup)) {
            messages().error(msg::CantCreateFile, backup.string());
            return false;
        }
    }
    // Without hard links the backup is a copy; the old file stays in place
    // either way until the new one replaces it.
    std::string old;
    if (!fileio::linkFile(real, backup) &&
        !(fileio::readWholeFile(real, old) && fileio::replaceGeneratedFile(backup, old))) {
        messages().error(msg::CantCreateFile, backup.string());
        return false;
    }
    return true;
}

void rememberExportFile(Folder& folder, const fs::path& file) {
    std::string stored;
    if (ansi::fromUtf8(file.string(), stored) && stored.size() < kLastExportFileSize)
        folder.header().setFixedString(FolderHeader::LastExportFile, kLastExportFileSize, stored);
}

} // namespace

bool checkBreakColumn(const settings::TextExportOptions& options) {
    if (!options.breakLines)
        return true;
    const std::string_view text = ansi::trimBlanks(options.breakColumn);
    const bool digits = !text.empty() && text.size() <= kBreakColumnDigits &&
                        text.find_first_not_of("0123456789") == std::string_view::npos;
    if (digits && breakColumn(options) > 0)
        return true;
    messages().error(msg::InvalidBreakColumn, ansi::toUtf8(options.breakColumn));
    return false;
}

bool writeTopicsAsText(const Folder& folder, std::span<QzAssociation* const> topics, ByteSink& sink,
                       const settings::TextExportOptions& options) {
    TextWriter writer(sink);
    writer.setBreakColumn(breakColumn(options));
    writer.setTabSize(folder.header().word(FolderHeader::TabSize));
    std::string text;
    for (const QzAssociation* topic : topics) {
        if (!options.noTopicName) {
            if (options.blankLinesAroundName)
                writer.writeLine({});
            if (!options.delimiterLine.empty())
                writer.writeLine(options.delimiterLine);
            writer.writeLine(topic->name());
            if (options.dashesAfterName)
                writer.writeLine(std::string(topic->name().size(), '-'));
            if (options.blankLinesAroundName)
                writer.writeLine({});
        }
        if (!readTopicText(folder, *topic, text))
            return false;
        for (std::size_t start = 0; start < text.size();) {
            const std::size_t lf = text.find('\n', start);
            const std::size_t end = lf == std::string::npos ? text.size() : lf + 1;
            writer.writeLine(std::string_view(text).substr(start, end - start));
            start = end;
        }
    }
    return writer.ok();
}

bool exportTopicsToFile(Folder& folder, std::span<QzAssociation* const> topics,
                        const fs::path& file, const settings::TextExportOptions& options) {
    return guardMemory([&] {
        if (!outputClearOfFolder(folder, file) || !folder.storeModifiedEditors())
            return false;
        const std::string shown = file.string();
        // A directory is no text file to overwrite, nor one to keep a
        // backup of: it cannot be opened as one, and that is what is said.
        std::error_code ec;
        if (std::filesystem::is_directory(std::filesystem::symlink_status(file, ec))) {
            messages().error(msg::CantOpenFileNamed, textKind(), shown);
            return false;
        }
        const bool exists = fileio::nameExists(file);
        if (exists) {
            if (messages().question(stringRing().load(msg::ExportTextTitle),
                                    msg::TextFileExistsOverwrite, shown) != platform::ResultYes)
                return false;
            if (fileio::isReadOnlyFile(file)) {
                messages().error(msg::FileReadOnly, shown);
                return false;
            }
        }
        std::string bytes;
        MemoryByteSink sink(bytes);
        if (!writeTopicsAsText(folder, topics, sink, options))
            return false;
        if (exists && !keepBackup(file))
            return false;
        errno = 0;
        if (!fileio::replaceGeneratedFile(file, bytes)) {
            // A file that could not even be made is reported as the open
            // failure; everything after that as the write failure.
            if (fileio::notCreated(errno))
                messages().error(msg::CantOpenFileNamed, textKind(), shown);
            else
                messages().error(msg::CantWriteFile, textKind(), shown);
            return false;
        }
        rememberExportFile(folder, file);
        return true;
    });
}

} // namespace topicraft::folder
