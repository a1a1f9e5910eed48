/*
 * Writes two PNG pictures of the topic list into a directory: a sheet of its note images and drag
 * cursors at four times their size, and the frame in the middle of a drag. For the second one two
 * folder windows are put into the frame and a drag from one list to the other is played with mouse
 * events sent by hand. The picture is taken before the release, while the drag cursor is still
 * set. Each picture prints one line with its outcome, and the results are joined into the returned
 * value.
 */
#include "topiclistshots.h"

#include "app/editors/itopiclistcontext.h"
#include "app/editors/topiclistimages.h"
#include "app/editors/topiclistitemmodel.h"
#include "app/editors/topiclistview.h"
#include "app/shell/torganizerframe.h"
#include "core/folder/folder.h"
#include "core/folder/topicoperations.h"

#include <QApplication>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <cstdio>
#include <memory>
#include <set>

namespace topicraft::testing {

namespace {

// Passes the outcome through, so a caller can print and return it in one step.
bool report(bool ok, const QString& path) {
    std::printf("%s %s\n", ok ? "wrote" : "FAILED", path.toUtf8().constData());
    return ok;
}

// A folder of named topics shown in a list inside an MDI window.
class ShotPane : public QWidget, public app::ITopicListContext {
public:
    // The user order goes to the header and to the list before the topics are added, and the view
    // is made when the folder is complete.
    ShotPane(const QString& scratch, std::initializer_list<const char*> names, bool userOrder)
        : m_folder(scratch.toStdString()) {
        m_folder.header().setUserOrder(userOrder);
        m_folder.list().setUserOrder(userOrder);
        for (const char* name : names)
            folder::addTopicWithText(m_folder, name, "text");
        m_list = new app::TopicListView(m_folder, *this, this);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(m_list);
    }
    // The view refers to m_folder, which is destroyed before QWidget would get to delete its
    // children.
    ~ShotPane() override { delete m_list; }
    bool editorOpen(const folder::QzAssociation& topic) const override {
        return m_open.count(topic.name()) != 0;
    }
    bool opensAtLastPosition() const override { return true; }

    folder::Folder m_folder;
    app::TopicListView* m_list;
    std::set<std::string> m_open;
};

// The global point is mapped into the viewport of the list that got the press, even when it lies
// over the other window. `held` is the state after the event: the left button for moves, none for
// the release.
void mouse(app::TopicListView& list, QEvent::Type type, QPoint global, Qt::MouseButtons held) {
    QWidget* vp = list.viewport();
    QMouseEvent event(type, vp->mapFromGlobal(global), global, Qt::LeftButton, held, {});
    QApplication::sendEvent(vp, &event);
}

bool saveNotesSheet(const QString& dir) {
    constexpr int kScale = 4, kGap = 8;
    const char* notes[] = {"unopennote", "opennote", "sizednote", "opensizednote", "linknote"};
    const char* cursors[] = {"notecursor", "multnotecursor", "notpcursor", "multnotpcursor",
                             "linkcursor"};
    // Five columns of 128 pixels with gaps of 8 make 5 * 136 + 8 = 688 in width; a row of 64 and
    // one of 128 with three gaps make 216 in height.
    QPixmap sheet(5 * (32 * kScale + kGap) + kGap, 16 * kScale + 32 * kScale + 3 * kGap);
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    for (int i = 0; i < 5; ++i) {
        // Each column starts 136 pixels after the one before, so the third one is at 8 + 2 * 136 =
        // 280. A note and the cursor below it share the same x.
        const qreal x = kGap + i * (32 * kScale + kGap);
        QSvgRenderer(QStringLiteral(":/notes/%1.svg").arg(QLatin1String(notes[i])))
            .render(&painter, QRectF(x, kGap, 32 * kScale, 16 * kScale));
        QSvgRenderer(QStringLiteral(":/notes/%1.svg").arg(QLatin1String(cursors[i])))
            .render(&painter, QRectF(x, 2 * kGap + 16 * kScale, 32 * kScale, 32 * kScale));
    }
    // Painting has to be finished before the sheet is saved.
    painter.end();
    const QString path = dir + QStringLiteral("/topiclist-images.png");
    return report(sheet.save(path), path);
}

} // namespace

bool takeTopicListShots(app::TOrganizerFrame& frame, const QString& dir) {
    app::TopicListImages::Holder images;
    bool ok = saveNotesSheet(dir);

    // Both directories outlive the two windows, which are deleted at the end of the function,
    // before the directories are removed on return.
    QTemporaryDir scratchA, scratchB;
    auto* source = new ShotPane(scratchA.path(),
                                {"Contents", "Installing", "Getting started", "Menus & keys",
                                 "Printing", "Troubleshooting", "~~JumpFile Link to notes.txt",
                                 "~HelpAttributes", "~~Comments"},
                                true);
    auto* target = new ShotPane(scratchB.path(), {"Glossary", "Index of terms"}, false);
    // The list asks editorOpen for each topic by name, so this one counts as open in an editor.
    source->m_open = {"Installing"};
    // The result of find is used unchecked, so the name must be one of those given above.
    source->m_folder.index().find("Printing")->value().record().setRect({10, 10, 300, 200});
    // addSubWindow wraps the pane in a window of its own and returns it; deleting that window
    // later deletes the pane too.
    QMdiSubWindow* a = frame.mdiArea()->addSubWindow(source);
    QMdiSubWindow* b = frame.mdiArea()->addSubWindow(target);
    a->setWindowTitle(QStringLiteral("MANUAL.QXN"));
    b->setWindowTitle(QStringLiteral("GLOSSARY.QXN"));
    a->setGeometry(10, 10, 330, 320);
    b->setGeometry(380, 60, 300, 240);
    a->show();
    b->show();
    // The layouts must be done before row positions are read below.
    QApplication::processEvents();

    app::TopicListView& list = *source->m_list;
    // Rows 2 to 4 are selected and the press comes on row 3, one of them, so it keeps all three
    // and the drag carries several topics.
    source->m_folder.list().selectOnly(2);
    source->m_folder.list().setSelected(3, true);
    source->m_folder.list().setSelected(4, true);
    const QPoint start =
        list.viewport()->mapToGlobal(list.visualRect(list.items().index(3)).center());
    const QPoint over = target->m_list->viewport()->mapToGlobal(QPoint(90, 60));
    {
        QMouseEvent press(QEvent::MouseButtonPress, list.viewport()->mapFromGlobal(start), start,
                          Qt::LeftButton, Qt::LeftButton, {});
        QApplication::sendEvent(list.viewport(), &press);
    }
    // The first move goes 40 pixels sideways, beyond the distance a drag needs, and the second
    // takes the running drag to the other list.
    mouse(list, QEvent::MouseMove, start + QPoint(40, 0), Qt::LeftButton);
    mouse(list, QEvent::MouseMove, over, Qt::LeftButton);
    QApplication::processEvents();

    // The cursor is no part of a window's picture: drawn where it stands.
    QPixmap picture = frame.grab();
    QPainter painter(&picture);
    const QCursor* cursor = QGuiApplication::overrideCursor();
    // Subtracting the hot spot puts the cursor's active point, not its corner, exactly on `over`.
    if (cursor)
        painter.drawPixmap(frame.mapFromGlobal(over) - cursor->hotSpot(), cursor->pixmap());
    painter.end();
    const QString path = dir + QStringLiteral("/topiclist-drag.png");
    // No override cursor means that the drag never started, and then the picture counts as failed
    // and isn't saved. With &= an earlier failure stays in the result.
    ok &= report(cursor && picture.save(path), path);

    // Let go on the pressed row, which is itself selected, so the drop moves nothing and no
    // question holds up the run.
    mouse(list, QEvent::MouseButtonRelease, start, Qt::NoButton);
    delete a;
    delete b;
    return ok;
}

} // namespace topicraft::testing
