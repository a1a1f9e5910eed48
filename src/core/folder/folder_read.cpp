// Reading a folder file's structure: version, save counter, header, then each
// topic's name, record and content range. Contents are skipped, never read.
#include "core/base/ansi.h"
#include "core/base/filenames.h"
#include "core/base/messageservice.h"
#include "core/base/stringring.h"
#include "core/folder/folder.h"
#include "core/folder/idesktopfile.h"
#include "core/folder/sourcecursor.h"
#include "core/folder/topicnames.h"

#include <algorithm>

namespace topicraft::folder {

namespace {

enum Version : int { V9046 = 9046, V9047 = 9047, V9048 = 9048, V9049 = 9049 };

// Topics read before the index is sized from their average record length.
constexpr int kTopicsBeforeEstimate = 64;
// Length word, one name byte, the smallest record, content length word.
constexpr std::int64_t kSmallestRecord = 2 + 1 + 4 + 2;
// A file whose first records mislead the estimate must not reserve without bound.
constexpr std::int64_t kMostTopicsReserved = 1 << 20;

bool knownVersion(int v) {
    return v >= V9046 && v <= V9049;
}

int headerSize(int version) {
    switch (version) {
    case V9046:
        return 0;
    case V9047:
    case V9048:
        return FolderHeader::kOldSize;
    default:
        return FolderHeader::kSize;
    }
}

// Reads the topic window record in the layout of `version` into `record`.
bool readRecord(SourceCursor& in, int version, TopicWindowRecord& record) {
    auto& bytes = record.bytes();
    switch (version) {
    case V9046:
        return in.readExact(bytes.data(), 4);
    case V9047:
        return in.readExact(bytes.data(), 32);
    case V9048: {
        unsigned char skip[2];
        return in.readExact(skip, 2) && in.readExact(bytes.data(), 32) && in.readExact(skip, 2);
    }
    default: {
        // The marks around the record are not checked: damaged marks still read.
        unsigned char mark[2];
        return in.readExact(mark, 2) && in.readExact(bytes.data(), TopicWindowRecord::kSize) &&
               in.readExact(mark, 2);
    }
    }
}

} // namespace

bool Folder::read(const ByteSource& source) {
    const std::string name = displayName();
    SourceCursor in(source);
    std::uint16_t version = 0;
    if (!in.readWord(version))
        version = 0;
    m_formatVersion = version;

    if (version == V9046 || version == V9048) {
        if (messages().question(MessageService::programName(), msg::EarlierVersionFormat, name) !=
            platform::ResultYes)
            return false;
        m_converted = true;
    } else if (version >= 9050 && version <= 9144) {
        std::string program = MessageService::programName();
        messages().error(msg::LaterVersion, name, program, program);
        return false;
    } else if (!knownVersion(version)) {
        messages().error(msg::NotAFolderFile, name);
        return false;
    }

    std::uint16_t counter = 0;
    if (in.readWord(counter))
        m_saveCounter = counter;

    const int hsize = headerSize(version);
    if (hsize > 0) {
        unsigned char raw[FolderHeader::kSize];
        if (in.readExact(raw, static_cast<std::size_t>(hsize))) {
            if (version == V9049)
                std::copy(raw, raw + FolderHeader::kSize, m_header.bytes().begin());
            else
                m_header = FolderHeader::fromOldHeader(raw);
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
                m_header.setFixedString(FolderHeader::PrintTitle, FolderHeader::kPrintTitleSize,
                                        "");
        }
        // Otherwise the file ends inside the header; the cursor stands at that
        // end, so the topic loop finds no topic.
    }
    m_list.setUserOrder(m_header.userOrder());

    m_list.beginBulkInsert();
    struct EndBulk {
        TopicListModel& list;
        ~EndBulk() { list.endBulkInsert(); }
    } endBulk{m_list};

    char nameBuf[256];
    int topics = 0;
    const std::int64_t firstTopic = in.position();
    const std::int64_t fileSize = source.size();
    for (;;) {
        std::uint16_t nameLength = 0;
        if (!in.readWord(nameLength) || nameLength == 0)
            break;
        if (nameLength > kMaxTopicNameLength || !in.readExact(nameBuf, nameLength)) {
            messages().error(msg::FolderCorrupted, name);
            return false;
        }
        std::string topicName(ansi::trimBlanks(std::string_view(nameBuf, nameLength)));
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
        if (!readRecord(in, version, value.record())) {
            messages().error(msg::FolderCorrupted, name);
            return false;
        }
        std::uint16_t length = 0;
        if (!in.readWord(length) || length > kMaxContentLength) {
            messages().error(msg::FolderCorrupted, name);
            return false;
        }
        const std::int64_t p = in.position();
        // A text that runs past the end of the file was cut: opening it
        // silently would make the loss permanent at the next save.
        if (fileSize >= 0 && p + length > fileSize) {
            messages().error(msg::FolderCorrupted, name);
            return false;
        }
        value.setContentRange(p, p + length - 1);
        in.seek(p + length);

        entry->key().takeOrderKeys(value.record());
        if (!m_list.appendBulk(&entry->key())) {
            messages().error(msg::NoMoreTopics);
            return false;
        }
        if (++topics % 20 == 0)
            m_host->readProgress(topics);
        if (topics == kTopicsBeforeEstimate && fileSize > 0) {
            // Growing the index step by step rehashes every entry again and
            // again; the records seen so far tell how many the file holds.
            const std::int64_t seen = in.position() - firstTopic;
            const std::int64_t rest = fileSize - firstTopic;
            if (seen > 0 && rest > seen)
                m_index.reserve(static_cast<std::size_t>(std::min<std::int64_t>(
                    {rest / seen * topics + topics, rest / kSmallestRecord, kMostTopicsReserved})));
        }
    }
    m_list.endBulkInsert();

    if (m_desktop)
        m_desktop->readTopics(*this);
    if (version == V9048)
        m_modified = true;
    return true;
}

} // namespace topicraft::folder
