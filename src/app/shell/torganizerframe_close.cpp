// Closing the frame (Exit, the window's close button, a termination signal
// or the end of the desktop session): every document window may refuse;
// then the work directory goes and the preference file is written.
#include "app/editors/qzmdichild.h"
#include "app/help/helpwindow.h"
#include "app/shell/ddeserver.h"
#include "app/shell/isessionmanager.h"
#include "app/shell/torganizerframe.h"
#include "core/base/messageservice.h"

#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <algorithm>

namespace topicraft::app {

namespace {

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

bool TOrganizerFrame::closeInOrder() {
    collectDesktop();
    const QList<QzMDIChild*> children = documentWindows();
    QList<QPointer<QzMDIChild>> closing(children.begin(), children.end());
    if (!askThenClose(children))
        return false;
    // Closed windows go only when the event loop gets to them; a folder
    // window's scratch directory goes with it, and must be gone before the
    // work directory that holds it can be removed.
    // Last made first: an editor before the folder window it belongs to.
    for (auto it = closing.rbegin(); it != closing.rend(); ++it)
        if (*it && (*it)->isHidden())
            delete it->data();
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
    if (m_closed)
        return;
    // A long operation (a folder being saved) must not be cut off by the
    // end of the session, and Exit would refuse now too.
    if (busy()) {
        manager.cancel();
        return;
    }
    const QList<QzMDIChild*> children = documentWindows();
    const bool mustAsk = std::any_of(children.begin(), children.end(),
                                     [](const QzMDIChild* c) { return c->hasUnsavedChanges(); });
    // Changes that nobody may be asked about are neither saved unasked nor
    // dropped: the session stays, and the user finds the documents open.
    if (mustAsk && !manager.allowsInteraction()) {
        manager.cancel();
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
