// Closing the frame (Exit, the window's close button, a termination signal
// or the end of the desktop session): every document window may refuse;
// then the work directory goes and the preference file is written. Ended
// from outside, nobody is asked: the changes stay in recovery copies.
#include "app/editors/qzmdichild.h"
#include "app/help/helpwindow.h"
#include "app/shell/ddeserver.h"
#include "app/shell/ifolderwindowfactory.h"
#include "app/shell/isessionmanager.h"
#include "app/shell/qtmessagesink.h"
#include "app/shell/recoverykeeper.h"
#include "app/shell/torganizerframe.h"
#include "core/base/messageservice.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <algorithm>

namespace topicraft::app {

namespace {

constexpr int kEndPollMilliseconds = 50;

Rect16 rectOf(const QRect& r) {
    auto word = [](int v) { return static_cast<std::int16_t>(std::clamp(v, -32767, 32767)); };
    return {word(r.x()), word(r.y()), word(r.width()), word(r.height())};
}

} // namespace

void TOrganizerFrame::collectDesktop() {
    m_preferences.desktop.clear();
    m_preferences.activeDesktopEntry = settings::Preferences::kNoActiveEntry;
    if (!m_preferences.general.restoreDesktop)
        return;
    QzMDIChild* active = activeChild();
    for (QMdiSubWindow* w : m_mdi->subWindowList(QMdiArea::StackingOrder)) {
        auto* child = qobject_cast<QzMDIChild*>(w);
        if (!child || child->documentPath().empty())
            continue;
        settings::DesktopEntry entry;
        entry.path = child->documentPath().string();
        if (!entry.fits())
            continue;
        entry.showState = child->isMinimized()   ? settings::DesktopEntry::Minimized
                          : child->isMaximized() ? settings::DesktopEntry::Maximized
                                                 : settings::DesktopEntry::Normal;
        entry.rect = rectOf(child->isMinimized() || child->isMaximized() ? child->normalGeometry()
                                                                         : child->geometry());
        if (child == active)
            m_preferences.activeDesktopEntry =
                static_cast<std::uint16_t>(m_preferences.desktop.size());
        m_preferences.desktop.push_back(std::move(entry));
    }
}

void TOrganizerFrame::removeWorkDirectory() {
    // The directory is shared with other programs of this user (the command
    // line front end keeps its scratch directories there too): it goes only
    // when nothing is left in it.
    if (m_workDirectory) {
        std::error_code ec;
        std::filesystem::remove(*m_workDirectory, ec);
    }
}

bool TOrganizerFrame::savePreferences() {
    m_preferences.frameMaximized = isMaximized();
    m_preferences.frameRect =
        rectOf(isMaximized() || isMinimized() ? normalGeometry() : geometry());
    m_preferences.recentFiles = m_recent.entries();
    m_editorServices.search.record().toBytes(m_preferences.searchRecord.data());
    if (m_settings.savePreferences(m_preferences))
        return true;
    messages().error(msg::UnableToWriteFile, m_settings.directory().string());
    return false;
}

bool TOrganizerFrame::closeInOrder(bool ask) {
    collectDesktop();
    const QList<QzMDIChild*> children = documentWindows();
    QList<QPointer<QzMDIChild>> closing(children.begin(), children.end());
    if (ask) {
        if (!askThenClose(children))
            return false;
        // Every change was saved or declined: no copy is wanted any more
        // (those written while the windows closed included).
        if (m_recovery)
            m_recovery->forgetAll();
    } else {
        // Nobody is asked: the changes are in their recovery copies. A
        // folder window closes its topic editors as it goes.
        for (const QPointer<QzMDIChild>& child : closing)
            if (child && !child->isHidden())
                child->closeApproved();
    }
    // Closed windows go only when the event loop gets to them; a folder
    // window's scratch directory goes with it, and must be gone before the
    // work directory that holds it can be removed.
    // Last made first: an editor before the folder window it belongs to.
    for (auto it = closing.rbegin(); it != closing.rend(); ++it)
        if (*it && (*it)->isHidden())
            delete it->data();
    if (m_folderFactory)
        m_folderFactory->programEnding(ask);
    if (m_dde)
        m_dde->stop();
    removeWorkDirectory();
    if (m_help)
        m_help->close();
    if (m_preferencesLoaded)
        savePreferences();
    m_closed = true;
    return true;
}

bool TOrganizerFrame::keepRecoveryCopies() {
    const QList<QzMDIChild*> children = documentWindows();
    const bool changes = std::any_of(children.begin(), children.end(),
                                     [](const QzMDIChild* c) { return c->hasUnsavedChanges(); });
    if (!changes)
        return true;
    // A window whose changes no copy can hold (the store is unusable, or
    // the window cannot give its text) must not be passed over as saved.
    const std::vector<IRecoverableDocument*> recoverable = recoverableDocuments();
    for (QzMDIChild* c : children)
        if (c->hasUnsavedChanges() &&
            std::find(recoverable.begin(), recoverable.end(),
                      dynamic_cast<IRecoverableDocument*>(c)) == recoverable.end())
            return false;
    // Nobody is there to read a failure: the caller decides what it means.
    return m_recovery && m_recovery->keepAll(false);
}

void TOrganizerFrame::endFromOutside() {
    if (m_closed)
        return;
    if (!m_endingFromOutside) {
        keepRecoveryCopies();
        if (m_recovery)
            m_recovery->stop();
        m_endingFromOutside = true;
        m_sink->refuseBoxes(true);
    }
    closeModalWindows();
    QTimer::singleShot(0, this, &TOrganizerFrame::finishEndFromOutside);
}

void TOrganizerFrame::closeModalWindows() {
    // A box's own event loop returns once the box is gone; the frame closes
    // from the main loop afterwards, never from inside a box's caller.
    for (int guard = 0; guard < kWindowLimit; ++guard) {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
        else
            modal->close();
    }
}

void TOrganizerFrame::finishEndFromOutside() {
    if (m_closed)
        return;
    // A long operation notices the request (it polls it like Escape) and
    // returns; a box still open is one that its caller opened after ours.
    // Start-up and the caller of every box (a nested event loop) finish
    // first, so that nothing runs on a closed frame.
    if (m_starting || messages().longOperation() || QApplication::activeModalWidget() ||
        QThread::currentThread()->loopLevel() > 1) {
        closeModalWindows();
        QTimer::singleShot(kEndPollMilliseconds, this, &TOrganizerFrame::finishEndFromOutside);
        return;
    }
    closeInOrder(false);
    close();
}

void TOrganizerFrame::closeEvent(QCloseEvent* event) {
    if (m_closed) {
        event->accept();
        return;
    }
    if (busy() || !closeInOrder()) {
        event->ignore();
        return;
    }
    event->accept();
}

void TOrganizerFrame::commitSession(ISessionManager& manager) {
    if (m_closed || m_endingFromOutside)
        return;
    // A long operation (a folder being saved) must not be cut off by the
    // end of the session, and Exit would refuse now too.
    if (m_starting || messages().busy() || messages().longOperation()) {
        manager.cancel();
        return;
    }
    const QList<QzMDIChild*> children = documentWindows();
    const bool mustAsk = std::any_of(children.begin(), children.end(),
                                     [](const QzMDIChild* c) { return c->hasUnsavedChanges(); });
    // Changes that nobody may be asked about, or a box that waits for an
    // answer, are neither saved unasked nor dropped: they go into recovery
    // copies, offered at the next start. A change that no copy holds keeps
    // the session instead.
    const bool boxOpen = QApplication::activeModalWidget() != nullptr;
    if (boxOpen || (mustAsk && !manager.allowsInteraction())) {
        if (!keepRecoveryCopies()) {
            manager.cancel();
            return;
        }
        endFromOutside();
        return;
    }
    const bool closed = closeInOrder();
    if (mustAsk)
        manager.release();
    if (!closed) {
        manager.cancel();
        return;
    }
    close();
}

} // namespace topicraft::app
