/*
 * Renders SVG resources into the pixmaps and cursors that topic lists share. The first Holder
 * builds the one TopicListImages and the last one destroys it, so a reference from images() is
 * good only while some Holder lives. Cursors are drawn up front at one fixed size, while note
 * images keep their renderers and are drawn on demand, then cached per size. Neither the holder
 * count nor the cache has a lock, so this belongs on the GUI thread.
 */
#include "app/editors/topiclistimages.h"

#include <QPainter>
#include <QSvgRenderer>
#include <array>
#include <map>
#include <utility>

// Stays outside every namespace, because Q_INIT_RESOURCE declares an external function that would
// otherwise be looked up inside the namespace and not be found by the linker.
static void initNoteResources() {
    Q_INIT_RESOURCE(notes);
}

namespace topicraft::app {

namespace {
// The order is fixed by the slot numbers noteSlot() returns.
constexpr std::array kNoteFiles = {"unopennote", "opennote", "sizednote", "opensizednote",
                                   "linknote"};
// The order is fixed by the indices used in cursor().
constexpr std::array kCursorFiles = {"notecursor", "multnotecursor", "notpcursor", "multnotpcursor",
                                     "linkcursor"};
constexpr int kCursorSize = 32;

int noteSlot(NoteIcon icon) {
    switch (icon) {
    case NoteIcon::Unopen:
        return 0;
    case NoteIcon::Open:
        return 1;
    case NoteIcon::Sized:
        return 2;
    case NoteIcon::OpenSized:
        return 3;
    case NoteIcon::Link:
        return 4;
    case NoteIcon::None:
        break;
    }
    return -1;
}

QString resourcePath(const char* name) {
    return QStringLiteral(":/notes/%1.svg").arg(QLatin1String(name));
}

std::unique_ptr<TopicListImages>& shared() {
    static std::unique_ptr<TopicListImages> images;
    return images;
}
int g_holders = 0;
} // namespace

struct TopicListImages::Data {
    std::array<std::unique_ptr<QSvgRenderer>, kNoteFiles.size()> notes;
    std::array<QCursor, kCursorFiles.size()> cursors;
    // Keyed by slot, then width and height. It is mutable because the const note() fills it, and
    // entries stay until the last Holder goes.
    mutable std::map<std::pair<int, std::pair<int, int>>, QPixmap> stretched;
};

TopicListImages::TopicListImages() : m_data(std::make_unique<Data>()) {
    initNoteResources();
    for (size_t i = 0; i < kNoteFiles.size(); ++i)
        m_data->notes[i] = std::make_unique<QSvgRenderer>(resourcePath(kNoteFiles[i]));
    for (size_t i = 0; i < kCursorFiles.size(); ++i) {
        QPixmap picture(kCursorSize, kCursorSize);
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        QSvgRenderer(resourcePath(kCursorFiles[i])).render(&painter);
        // Painting has to end before the pixmap is handed to the cursor.
        painter.end();
        m_data->cursors[i] = QCursor(picture, 1, 1);
    }
}

TopicListImages::~TopicListImages() = default;

TopicListImages::Holder::Holder() {
    if (g_holders++ == 0)
        shared().reset(new TopicListImages);
}

TopicListImages::Holder::~Holder() {
    if (--g_holders == 0)
        shared().reset();
}

const TopicListImages& TopicListImages::Holder::images() const {
    return *shared();
}

int TopicListImages::holders() {
    return g_holders;
}

QPixmap TopicListImages::note(NoteIcon icon, QSize size) const {
    const int slot = noteSlot(icon);
    // isEmpty() is true when either side is zero or less, so a size of 0 by 16 gives a null pixmap
    // and adds nothing to the cache.
    if (slot < 0 || size.isEmpty())
        return {};
    auto key = std::make_pair(slot, std::make_pair(size.width(), size.height()));
    auto it = m_data->stretched.find(key);
    if (it != m_data->stretched.end())
        return it->second;
    QPixmap picture(size);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    m_data->notes[static_cast<size_t>(slot)]->render(&painter, QRectF(QPointF(0, 0), size));
    painter.end();
    m_data->stretched.emplace(key, picture);
    return picture;
}

QCursor TopicListImages::cursor(DragCursor which) const {
    switch (which) {
    case DragCursor::Note:
        return m_data->cursors[0];
    case DragCursor::MultNote:
        return m_data->cursors[1];
    case DragCursor::NotP:
        return m_data->cursors[2];
    case DragCursor::MultNotP:
        return m_data->cursors[3];
    case DragCursor::Link:
        return m_data->cursors[4];
    case DragCursor::None:
    case DragCursor::Arrow:
        break;
    }
    return QCursor(Qt::ArrowCursor);
}

} // namespace topicraft::app
