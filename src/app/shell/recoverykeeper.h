#pragma once
// Keeps the recovery copies of the frame's edit windows: every 30 seconds
// and whenever an edit window loses the focus to another, each window with
// unsaved changes has its copy written (and a window whose changes were
// saved or given up loses its copy), so that a kill loses at most what was
// typed since. An end from outside writes them all at once; an orderly end,
// where every change was saved or declined, removes them. At start the
// copies that an ended run left are offered back: restore, discard, later.

#include "app/editors/irecoverabledocument.h"
#include "core/folder/recoverystore.h"

#include <QMdiSubWindow>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <optional>
#include <unordered_map>
#include <vector>

class QMdiArea;

namespace topicraft::app {

class RecoveryKeeper : public QObject {
    Q_OBJECT
public:
    static constexpr int kAutosaveMilliseconds = 30000;

    using Documents = std::function<std::vector<IRecoverableDocument*>()>;
    // Opens (or finds) the window of a recovered document; nullptr when it
    // could not (after the message saying why).
    using Opener = std::function<IRecoverableDocument*(const folder::RecoveryEntry&)>;

    // Opens the store at `dir`; a store that cannot be used is reported and
    // the keeper does nothing.
    RecoveryKeeper(const std::filesystem::path& dir, Documents documents,
                   QObject* parent = nullptr);

    bool usable() const { return static_cast<bool>(m_store); }
    const folder::RecoveryStore& store() const { return m_store; }

    // Autosaves on the timer and at each change of the active window of `area`.
    void watch(QMdiArea* area);

    // Writes the copy of every window with unsaved changes and removes the
    // copies of the others; false when a copy could not be written. With
    // `report` the first failure of the run is shown.
    bool keepAll(bool report = true);
    // The autosave: each window's own working copy, then keepAll().
    void autosave();
    // Every change was saved or declined: the copies of this run go, and
    // the keeper writes no more (the windows are about to close).
    void forgetAll();
    // The copies stand and must stay as they are while the windows close.
    void stop();

    // Offers what an ended run left. `answer` stands in for the user's
    // (Yes restore, No discard, Cancel later) when given.
    void offerRestore(const Opener& open, std::optional<int> answer = std::nullopt);

private:
    struct Kept {
        std::string name;
        std::size_t digest = 0;
    };
    bool keep(IRecoverableDocument& document, bool report);
    void forget(IRecoverableDocument* document);
    void activated(QMdiSubWindow* window);
    void reportDamaged(const std::vector<folder::RecoveryStore::Damaged>& damaged) const;

    folder::RecoveryStore m_store;
    Documents m_documents;
    QTimer m_timer;
    QPointer<QMdiSubWindow> m_active;
    std::unordered_map<IRecoverableDocument*, Kept> m_kept;
    bool m_reported = false;
    bool m_stopped = false;
};

} // namespace topicraft::app
