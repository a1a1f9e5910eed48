/*
 * Keeps copies of unsaved documents in a recovery store and offers those left behind for
 * restoring. The timer and the change of the active window both lead to keep(), which writes a
 * copy only when its content has changed and removes it once the document has no unsaved changes.
 * m_kept ties each document to its entry name and the digest last written. Without a usable store
 * nearly everything returns early, and after stop() nothing more is written.
 */
#include "app/shell/recoverykeeper.h"

#include "core/base/ansi.h"
#include "core/base/filenames.h"
#include "core/base/messageservice.h"
#include "core/base/ownedtemporary.h"

#include <QMdiArea>
#include <algorithm>
#include <chrono>

namespace topicraft::app {

namespace {

using folder::RecoveryEntry;
using folder::RecoveryStore;

int defectText(RecoveryEntry::Defect defect) {
    switch (defect) {
    case RecoveryEntry::Defect::Short:
    case RecoveryEntry::Defect::Length:
        return msg::RecoveryDamagedCut;
    case RecoveryEntry::Defect::Magic:
        return msg::RecoveryDamagedForeign;
    case RecoveryEntry::Defect::Version:
        return msg::RecoveryDamagedVersion;
    default:
        return msg::RecoveryDamagedContents;
    }
}

// How a document is named in the offer and in messages.
std::string describe(const RecoveryEntry& e) {
    // A topic without a document path belongs to a folder that has no name yet, so only the topic
    // can be told.
    if (e.kind == RecoveryEntry::Kind::Topic && e.document.empty())
        return MessageService::formatFromTable(msg::RecoveryUnnamedFolderLine,
                                               ansi::toUtf8(e.topic));
    if (e.kind == RecoveryEntry::Kind::Topic)
        return MessageService::formatFromTable(msg::RecoveryTopicLine, ansi::toUtf8(e.topic),
                                               displayName(e.document));
    if (e.document.empty())
        return std::string(StringTable::text(msg::RecoveryUntitledLine));
    return MessageService::formatFromTable(msg::RecoveryFileLine, displayName(e.document));
}

RecoveryEntry entryOf(const IRecoverableDocument& d) {
    RecoveryEntry e;
    e.kind = d.recoveryKind() == IRecoverableDocument::Kind::Topic ? RecoveryEntry::Kind::Topic
                                                                   : RecoveryEntry::Kind::TextFile;
    e.document = d.recoveryDocument().string();
    e.topic = d.recoveryTopic();
    e.text = d.currentText();
    e.owner = fileio::ownerTag();
    // Whole seconds since the system clock's epoch.
    e.savedAt = std::chrono::duration_cast<std::chrono::seconds>(
                    std::chrono::system_clock::now().time_since_epoch())
                    .count();
    return e;
}

} // namespace

RecoveryKeeper::RecoveryKeeper(const std::filesystem::path& dir, Documents documents,
                               QObject* parent)
    : QObject(parent), m_documents(std::move(documents)) {
    RecoveryStore::Problem problem{};
    m_store = RecoveryStore::open(dir, problem);
    // The user is told once, here; the later calls only test m_store.
    if (!m_store)
        messages().warning(msg::RecoveryUnavailable, dir.string(),
                           StringTable::text(fileio::PrivateDirectory::problemText(problem)));
    m_timer.setInterval(kAutosaveMilliseconds);
    connect(&m_timer, &QTimer::timeout, this, &RecoveryKeeper::autosave);
}

void RecoveryKeeper::watch(QMdiArea* area) {
    if (!m_store)
        return;
    connect(area, &QMdiArea::subWindowActivated, this, &RecoveryKeeper::activated);
    // The window already active sends no signal, so it is noted here; otherwise leaving it for the
    // first time would keep nothing.
    m_active = area->activeSubWindow();
    m_timer.start();
}

void RecoveryKeeper::activated(QMdiSubWindow* window) {
    // The window the user leaves is the one whose typing is at stake.
    QPointer<QMdiSubWindow> left = std::exchange(m_active, window);
    if (!left || left == window)
        return;
    if (auto* document = dynamic_cast<IRecoverableDocument*>(left.data())) {
        document->autosave();
        keep(*document, true);
    }
}

bool RecoveryKeeper::keep(IRecoverableDocument& document, bool report) {
    if (!m_store)
        return false;
    // After stop() a document counts as kept, so callers see no failure.
    if (m_stopped)
        return true;
    if (!document.hasUnsavedChanges()) {
        forget(&document);
        return true;
    }
    RecoveryEntry entry = entryOf(document);
    // The null characters keep the fields apart: without them "ab" with "c" and "a" with "bc"
    // would give the same digest. The time is left out, as it would make every pass look like a
    // change.
    const std::size_t digest =
        std::hash<std::string>{}(entry.document + '\0' + entry.topic + '\0' + entry.text);
    // The entry name is made once for each document, so later writes go to the same entry instead
    // of piling up new ones.
    auto [it, added] = m_kept.try_emplace(&document);
    if (added)
        it->second.name = RecoveryStore::newEntryName();
    else if (it->second.digest == digest)
        return true;
    if (m_store.write(it->second.name, entry)) {
        it->second.digest = digest;
        return true;
    }
    // A copy never written must not count as kept; an older one stays.
    it->second.digest = 0;
    // Only the first reported failure shows a message, as a full disk would fail again on each
    // pass. A silent failure does not use it up.
    if (report && !m_reported) {
        m_reported = true;
        messages().error(msg::RecoveryNotWritten, describe(entry), m_store.path().string());
    }
    return false;
}

void RecoveryKeeper::forget(IRecoverableDocument* document) {
    if (auto it = m_kept.find(document); it != m_kept.end()) {
        m_store.remove(it->second.name);
        m_kept.erase(it);
    }
}

bool RecoveryKeeper::keepAll(bool report) {
    if (!m_store)
        return false;
    if (m_stopped)
        return true;
    const std::vector<IRecoverableDocument*> documents = m_documents();
    bool ok = true;
    for (IRecoverableDocument* d : documents)
        ok = keep(*d, report) && ok;
    // Windows that closed since took their changes with them (saved, or
    // declined by the user): their copies go.
    std::vector<IRecoverableDocument*> gone;
    for (const auto& [document, kept] : m_kept)
        if (std::find(documents.begin(), documents.end(), document) == documents.end())
            gone.push_back(document);
    for (IRecoverableDocument* d : gone)
        forget(d);
    return ok;
}

void RecoveryKeeper::autosave() {
    // The documents' own autosave runs first, so that keepAll() sees the state it leaves.
    for (IRecoverableDocument* d : m_documents())
        d->autosave();
    keepAll();
}

void RecoveryKeeper::forgetAll() {
    // The map is left alone during the walk and cleared by stop(). Calling stop() alone leaves the
    // files in the store.
    for (const auto& [document, kept] : m_kept)
        m_store.remove(kept.name);
    stop();
}

void RecoveryKeeper::stop() {
    m_stopped = true;
    m_timer.stop();
    m_kept.clear();
}

void RecoveryKeeper::reportDamaged(const std::vector<RecoveryStore::Damaged>& damaged) const {
    for (const auto& d : damaged)
        messages().error(msg::RecoveryDamaged, (m_store.path() / d.name).string(),
                         StringTable::text(defectText(d.defect)),
                         d.setAsideAs.empty() ? d.name : d.setAsideAs);
}

void RecoveryKeeper::offerRestore(const Opener& open, std::optional<int> answer) {
    if (!m_store)
        return;
    std::vector<RecoveryStore::Damaged> damaged;
    const std::vector<RecoveryStore::Listed> left = m_store.leftBehind(damaged);
    // Damaged entries are reported even when there is nothing to restore.
    reportDamaged(damaged);
    if (left.empty())
        return;
    std::string list;
    for (const auto& l : left)
        list += (list.empty() ? "" : "\n") + describe(l.entry);
    // A given answer takes the place of the question, and no box is shown.
    const int choice = answer ? *answer
                              : messages().question(StringTable::text(msg::RecoveryTitle),
                                                    msg::RecoveryOffer, list);
    if (choice == platform::ResultNo) {
        for (const auto& l : left)
            m_store.remove(l.name);
        return;
    }
    // Any other answer, such as Cancel, leaves the entries in the store.
    if (choice != platform::ResultYes)
        return;
    for (const auto& l : left) {
        IRecoverableDocument* document = open(l.entry);
        // The entry is not removed when its window cannot be opened, and the remaining ones are
        // still tried.
        if (!document) {
            messages().error(msg::RecoveryNotRestored, describe(l.entry));
            continue;
        }
        document->restore(l.entry.text);
        // The window's own copy first: a kill between the two steps leaves
        // the text twice, never not at all.
        if (keep(*document, true))
            m_store.remove(l.name);
    }
}

} // namespace topicraft::app
