// Reading a folder: the questions, messages and index around the structure
// that FolderReader walks.
#include "core/base/ansi.h"
#include "core/base/filenames.h"
#include "core/base/messageservice.h"
#include "core/base/stringring.h"
#include "core/base/termination.h"
#include "core/folder/folder.h"
#include "core/folder/folderreader.h"
#include "core/folder/idesktopfile.h"
#include "core/folder/topicnames.h"

#include <algorithm>
#include <new>

namespace topicraft::folder {

namespace {

// Topics read before the index is sized from their average record length.
constexpr int kTopicsBeforeEstimate = 64;
// Length word, one name byte, the smallest record, content length word.
constexpr std::int64_t kSmallestRecord = 2 + 1 + 4 + 2;
// A file whose first records mislead the estimate must not reserve without bound.
constexpr std::int64_t kMostTopicsReserved = 1 << 20;

} // namespace

bool Folder::read(const ByteSource& source) {
    const std::string name = displayName();
    FolderReader reader(source);
    const std::uint16_t version = reader.readVersion();
    m_formatVersion = version;
    switch (reader.kind()) {
    case FolderReader::Kind::Earlier:
        if (messages().question(MessageService::programName(), msg::EarlierVersionFormat, name) !=
            platform::ResultYes)
            return false;
        m_converted = true;
        break;
    case FolderReader::Kind::Later: {
        std::string program = MessageService::programName();
        messages().error(msg::LaterVersion, name, program, program);
        return false;
    }
    case FolderReader::Kind::Foreign:
        messages().error(msg::NotAFolderFile, name);
        return false;
    case FolderReader::Kind::Current:
        break;
    }

    std::uint16_t counter = 0;
    bool counterRead = false, headerRead = false;
    reader.readHeader(counter, counterRead, m_header, headerRead);
    if (counterRead)
        m_saveCounter = counter;
    if (headerRead) {
        if (m_desktop) {
            bool userOrder = m_header.userOrder();
            m_desktop->readHeader(*this, m_header);
            m_header.setUserOrder(userOrder);
        }
        // A print title that merely repeats the file's own name is no title.
        std::string printTitle = m_header.printTitle();
        if (!printTitle.empty() && !m_untitled &&
            (ansi::equalNoCase(printTitle, fullName(m_path)) ||
             ansi::equalNoCase(printTitle, topicraft::displayName(m_path))))
            m_header.setFixedString(FolderHeader::PrintTitle, FolderHeader::kPrintTitleSize, "");
    }
    m_list.setUserOrder(m_header.userOrder());

    m_list.beginBulkInsert();
    // Only on the way out of a failed read, often one that ran out of memory:
    // the sort may fail again there, and nothing may escape a destructor
    // while another exception is in flight. The folder is emptied after a
    // failed read anyway.
    struct EndBulk {
        TopicListModel& list;
        ~EndBulk() {
            try {
                list.endBulkInsert();
            } catch (const std::bad_alloc&) {
            }
        }
    } endBulk{m_list};

    int topics = 0;
    const std::int64_t fileSize = source.size();
    // One record read ahead: while a topic goes into the index, the slot the
    // next one looks up is already on its way from memory. With a hundred
    // thousand topics the index is far larger than the caches, which every
    // read of the file flushes besides.
    FolderReader::TopicRecord records[2];
    int current = 0;
    FolderReader::Status status = reader.nextTopic(records[current]);
    while (status == FolderReader::Status::Topic) {
        const FolderReader::TopicRecord& found = records[current];
        const FolderReader::Status next = reader.nextTopic(records[current ^ 1]);
        if (next == FolderReader::Status::Topic)
            m_index.prefetch(records[current ^ 1].name);
        const std::string& topicName = found.name;
        QzAssociation* entry = m_index.addTopic(topicName, {});
        if (!entry) {
            // A duplicate: the writer never makes one, so this file was damaged
            // elsewhere. Keep both texts under distinct names.
            std::string base = topicName.substr(0, 241);
            std::string repaired;
            for (int n = 2; n <= 999 && repaired.empty(); ++n) {
                std::string candidate =
                    base + formatText(StringTable::text(msg::DuplicateSuffix), n);
                if (!m_index.find(candidate))
                    repaired = candidate;
            }
            if (repaired.empty()) {
                messages().error(msg::TooManyDuplicates, name);
                return false;
            }
            if (messages().question(MessageService::warningCaption(), msg::DuplicateRenamed,
                                    ansi::toUtf8(repaired)) != platform::ResultYes)
                return false;
            m_modified = true;
            entry = m_index.addTopic(repaired, {});
            if (!entry)
                return false;
        }
        TopicValue& value = entry->value();
        value.record() = found.record;
        value.setContentRange(found.start, found.start + found.length - 1);
        entry->key().takeOrderKeys(value.record());
        if (!m_list.appendBulk(&entry->key())) {
            messages().error(msg::NoMoreTopics);
            return false;
        }
        if (++topics % 20 == 0) {
            m_host->readProgress(topics);
            if (terminationRequested()) {
                messages().error(msg::OperationCanceled);
                return false;
            }
        }
        if (topics == kTopicsBeforeEstimate && fileSize > 0) {
            // Growing the index step by step rehashes every entry again and
            // again; the records seen so far tell how many the file holds.
            const std::int64_t firstTopic = reader.firstTopicOffset();
            const std::int64_t seen = found.start + found.length - firstTopic;
            const std::int64_t rest = fileSize - firstTopic;
            if (seen > 0 && rest > seen) {
                const auto expected = static_cast<std::size_t>(std::min<std::int64_t>(
                    {rest / seen * topics + topics, rest / kSmallestRecord, kMostTopicsReserved}));
                m_index.reserve(expected);
                m_list.reserve(expected);
            }
        }
        status = next;
        current ^= 1;
    }
    if (status == FolderReader::Status::Corrupted) {
        messages().error(msg::FolderCorrupted, name);
        return false;
    }
    m_list.endBulkInsert();

    if (m_desktop)
        m_desktop->readTopics(*this);
    if (version == FolderReader::V9048)
        m_modified = true;
    return true;
}

} // namespace topicraft::folder
