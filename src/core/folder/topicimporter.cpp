#include "core/folder/topicimporter.h"

#include "core/base/ansi.h"
#include "core/base/fileio.h"
#include "core/base/messageservice.h"
#include "core/base/stringring.h"
#include "core/base/termination.h"
#include "core/folder/folder.h"
#include "core/folder/topicnormalize.h"
#include "core/folder/topicoperations.h"

#include <algorithm>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace topicraft::folder {

namespace {

// The window gets a chance to show progress every few topics.
constexpr int kTopicsPerNotification = 5;
// After this many new topics the rest of the file is judged by them: a large
// import then sizes the index once instead of doubling it a few times more.
constexpr int kTopicsBeforeEstimate = 65536;

bool cancelled() {
    if (!messages().escape() && !terminationRequested())
        return false;
    messages().error(msg::OperationCanceled);
    return true;
}

const char* temporaryKind() {
    return stringRing().load(msg::TemporaryFileKind);
}

} // namespace

// The rows of the imported topics are sorted in once at the end: inserted
// one by one, each would move the rows below it.
TopicImporter::TopicImporter(Folder& folder, ImportedText& text, std::string_view shownFile)
    : m_folder(folder), m_text(text), m_file(shownFile) {
    m_folder.list().beginBulkInsert();
}

TopicImporter::~TopicImporter() {
    // Reached without finish() only when the import was cut short by a
    // lack of memory: its message must not end the program here.
    try {
        finish();
    } catch (...) {
    }
    m_folder.list().endBulkInsert();
    if (m_last)
        m_folder.list().selectOnly(m_folder.list().rowOf(&m_last->key()));
}

bool TopicImporter::importTopic(const std::string& base, bool appendDuplicates) {
    m_reachedDelimiter = false;
    if (cancelled())
        return false;
    const TopicIndex& index = m_folder.index();
    std::string name = base;
    QzAssociation* target = nullptr;
    bool replacing = false;
    if (QzAssociation* existing = index.find(base)) {
        const int answer = replaceAnswer(*existing);
        if (answer == platform::ResultCancel)
            return false;
        if (answer == platform::ResultYes) {
            target = existing;
            replacing = true;
        } else if (appendDuplicates) {
            QzAssociation* last = lastContinuation(index, base);
            target = last ? last : existing;
        } else {
            name = firstFreeContinuationName(index, base);
        }
    }
    for (;;) {
        if (!target && name.empty()) {
            messages().error(msg::TooManyTopicNames, ansi::toUtf8(base));
            return false;
        }
        std::int64_t size = 0;
        if (replacing ? !m_folder.makeWorkingCopy(*target, true)
                      : target && !currentSize(*target, size))
            return false;
        std::string& text = m_collected;
        text.clear();
        const Stop stop = collect(text, size);
        if (stop == Stop::Error) {
            messages().error(msg::CantReadFile, stringRing().load(msg::TextFileKind), m_file);
            return false;
        }
        if (replacing) {
            if (!replace(*target, text.empty() ? std::string_view(" ") : std::string_view(text)))
                return false;
            replacing = false;
        } else if (target) {
            if (!text.empty() && !append(*target, text))
                return false;
        } else if (!addNew(name, text.empty() ? std::string_view(" ") : std::string_view(text))) {
            return false;
        }
        if (stop != Stop::Full) {
            m_reachedDelimiter = stop == Stop::Delimiter;
            return true;
        }
        target = nullptr;
        name = firstFreeContinuationName(index, base);
        if (cancelled())
            return false;
    }
}

TopicImporter::Stop TopicImporter::collect(std::string& text, std::int64_t size) {
    std::string& piece = m_piece;
    for (;;) {
        switch (m_text.next(piece)) {
        case ImportedText::Status::Piece:
            if (size + static_cast<std::int64_t>(text.size() + piece.size()) >
                static_cast<std::int64_t>(kTopicLimit)) {
                m_text.putBack(std::move(piece));
                return Stop::Full;
            }
            text += piece;
            break;
        case ImportedText::Status::Delimiter:
            prefetchNextName();
            return Stop::Delimiter;
        case ImportedText::Status::End:
            return Stop::End;
        case ImportedText::Status::Error:
            return Stop::Error;
        }
    }
}

void TopicImporter::prefetchNextName() const {
    // The next topic's first lookup then finds its slot in the cache: it
    // loads while this topic is added. Only a hint; a name the normalising
    // changes further merely misses.
    const std::string_view line = m_text.peekLine();
    if (!line.empty())
        m_folder.index().prefetch(ansi::trimBlanks(line));
}

int TopicImporter::replaceAnswer(const QzAssociation& existing) const {
    if (!m_askToReplace || m_madeHere.contains(&existing))
        return platform::ResultNo;
    const std::string program = MessageService::programName();
    return messages().question(program, msg::ReplaceTopicInFolder, m_folder.path().string(),
                               ansi::toUtf8(existing.name()));
}

bool TopicImporter::finish() {
    if (m_finished)
        return true;
    m_finished = true;
    const bool flushed = m_pending.empty() || m_folder.flushSpool();
    TopicListModel& list = m_folder.list();
    bool lost = false;
    // A topic that got a working copy meanwhile (an append to it) keeps its
    // text there; the others lose theirs when the buffer was dropped.
    for (auto it = m_pending.rbegin(); it != m_pending.rend(); ++it) {
        QzAssociation* e = *it;
        if (!e->value().spooled() || m_folder.spoolHolds(e->value()))
            continue;
        lost = true;
        const int last = list.count() - 1;
        const int row = last >= 0 && list.at(last)->entry() == e ? last : list.rowOf(&e->key());
        if (row >= 0)
            list.removeRow(row);
        m_madeHere.erase(e);
        if (m_last == e)
            m_last = nullptr;
        const std::string name = e->name();
        m_folder.index().removeTopic(name);
    }
    m_pending.clear();
    return flushed && !lost;
}

bool TopicImporter::addNew(const std::string& name, std::string_view text) {
    const std::int64_t written = m_folder.spoolWritten();
    QzAssociation* e = addTopicWithText(m_folder, name, text, TextStore::Spool);
    if (!e)
        return false;
    // A write of the spool's buffer put every earlier text into the file.
    if (m_folder.spoolWritten() != written)
        m_pending.clear();
    m_pending.push_back(e);
    if (m_askToReplace)
        m_madeHere.insert(e);
    e->value().record().setWordWrap(true);
    e->value().record().setAutoIndent(true);
    m_last = e;
    if (++m_made % kTopicsPerNotification == 0)
        messages().processPending();
    if (m_made == kTopicsBeforeEstimate)
        reserveAhead();
    return true;
}

void TopicImporter::reserveAhead() {
    const double share = m_text.shareRead();
    if (share <= 0.0 || share >= 1.0)
        return;
    // The topics to come are taken to be like those so far; a wrong guess
    // costs a growth step more (fewer) or slots left empty (more), never a
    // topic. Each topic takes a line at least, which bounds the guess.
    const double left = static_cast<double>(m_made) * (1.0 - share) / share;
    const double mostLeft = m_text.bytesLeft() / static_cast<double>(m_text.shortestTopic());
    const auto more = static_cast<std::size_t>(std::min(left, mostLeft));
    TopicIndex& index = m_folder.index();
    index.reserve(index.count() + more);
    m_folder.list().reserve(static_cast<std::size_t>(m_folder.list().count()) + more);
}

bool TopicImporter::currentSize(QzAssociation& topic, std::int64_t& size) {
    if (!m_folder.makeWorkingCopy(topic, false))
        return false;
    struct stat st {};
    const std::string& wc = topic.value().workingCopyName();
    if (::lstat(wc.c_str(), &st) != 0) {
        messages().error(msg::CantOpenFile, temporaryKind(), wc);
        return false;
    }
    size = st.st_size;
    return true;
}

bool TopicImporter::replace(QzAssociation& topic, std::string_view text) {
    // The old text stays whole until the new one is complete.
    const std::string& wc = topic.value().workingCopyName();
    if (!fileio::replaceFile(wc, text)) {
        messages().error(msg::CantWriteFile, temporaryKind(), wc);
        return false;
    }
    m_folder.setModified();
    m_last = &topic;
    // Its text is the import's now: the same name later in the file must
    // not replace it again.
    m_madeHere.insert(&topic);
    return true;
}

bool TopicImporter::append(QzAssociation& topic, std::string_view text) {
    const std::string& wc = topic.value().workingCopyName();
    fileio::UniqueFd fd(::open(wc.c_str(), O_WRONLY | O_APPEND | O_NOFOLLOW | O_CLOEXEC));
    struct stat st {};
    if (!fd || ::fstat(fd.get(), &st) != 0) {
        messages().error(msg::CantOpenFile, temporaryKind(), wc);
        return false;
    }
    // A failed append must not cost the topic the text it had: the file is
    // cut back to it, and the topic stays.
    const bool written = fileio::writeAll(fd.get(), text.data(), text.size());
    if (!written)
        (void)::ftruncate(fd.get(), st.st_size);
    const bool closed = fd.close();
    if (!written || !closed) {
        if (written)
            (void)::truncate(wc.c_str(), st.st_size);
        messages().error(msg::CantWriteFile, temporaryKind(), wc);
        return false;
    }
    m_folder.setModified();
    return true;
}

} // namespace topicraft::folder
