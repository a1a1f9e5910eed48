// Closing the frame: every document window may refuse; then the work
// directory goes and the preference file is written.
#include "app/editors/qzmdichild.h"
#include "app/help/helpwindow.h"
#include "app/shell/ddeserver.h"
#include "app/shell/torganizerframe.h"
#include "core/base/messageservice.h"

#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>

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

void TOrganizerFrame::closeEvent(QCloseEvent* event) {
    if (m_closed) {
        event->accept();
        return;
    }
    if (busy()) {
        event->ignore();
        return;
    }
    collectDesktop();
    const QList<QzMDIChild*> children = documentWindows();
    for (QzMDIChild* child : children) {
        if (!child->canClose()) {
            event->ignore();
            return;
        }
    }
    for (QzMDIChild* child : children)
        child->closeApproved();
    if (m_dde)
        m_dde->stop();
    removeWorkDirectory();
    if (m_help)
        m_help->close();
    if (m_preferencesLoaded)
        savePreferences();
    m_closed = true;
    event->accept();
}

} // namespace topicraft::app
