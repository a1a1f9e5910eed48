// Pictures of the desktop program for docs/screenshots: the empty frame, the
// frame with a text file editor and its menu open, the frame with an editor
// under its tool bar, the tool bar's images enlarged, a text file editor with
// text, the help window, a message box, the text viewer, the About box and
// the option dialogs, and Create Help's dialog and progress window, each
// grabbed from the real widgets.
#include "app/editors/textfileeditor.h"
#include "app/editors/topiceditor.h"
#include "app/editors/topiclistview.h"
#include "app/folder/folderoptionsdialog.h"
#include "app/folder/folderwindow.h"
#include "app/folder/folderwindowfactory.h"
#include "app/help/helpwindow.h"
#include "app/help/programdata.h"
#include "app/options/generaloptionsdialog.h"
#include "app/options/printoptionsdialog.h"
#include "app/printing/printstatuswindow.h"
#include "app/printing/printtopicsdialog.h"
#include "app/shell/aboutbox.h"
#include "app/shell/messagebox.h"
#include "app/shell/textviewerdialog.h"
#include "app/shell/torganizerframe.h"
#include "app/toolbar/ttoolbar.h"
#include "app/zestmenu/zestmenupopup.h"
#include "core/base/messageservice.h"
#include "core/editing/itextbuffer.h"
#include "core/zestmenu/zestmenubuilder.h"
#include "core/zestmenu/zestmenufile.h"
#include "helpgenshots.h"
#include "helpresultsshots.h"
#include "resources/commandids.h"
#include "shotsave.h"
#include "topiclistshots.h"

#include <QApplication>
#include <QDir>
#include <QListWidget>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPlainTextEdit>
#include <QSvgRenderer>
#include <cstdio>
#include <filesystem>
#include <fstream>

using namespace topicraft;

namespace {

// Drives one real main frame through a fixed series of scenes and saves a picture of each into the
// directory given on the command line. The scenes share that frame: it holds the document windows
// and is the parent of the dialogs, so what one scene opens is hidden or closed before it can show
// in a later picture. Sample texts are written to the temporary directory first and removed once
// their windows are done with. Each save reports its result, and main gathers the results into its
// exit status. A failed save does not stop the scenes after it.
bool save(QWidget* w, const QString& dir, const char* name) {
    return testing::saveShot(w, dir, name);
}

// A popup is a window of its own: drawn into the frame's picture where it
// would stand.
bool saveWithMenu(app::TOrganizerFrame& frame, QMenu* menu, const QString& dir, const char* name) {
    // Lets the popup finish its layout and painting before it is grabbed.
    QApplication::processEvents();
    QPixmap picture = frame.grab();
    QPainter painter(&picture);
    // Grabbing the frame leaves out separate windows, so the menu is painted in at its distance
    // from the frame's corner. With the frame at 10,10 and the menu at 14,60 on the screen, it
    // goes to 4,50 in the picture.
    const QPoint at = menu->mapToGlobal(QPoint(0, 0)) - frame.mapToGlobal(QPoint(0, 0));
    painter.drawPixmap(at, menu->grab());
    // Painting has to end before the pixmap is saved.
    painter.end();
    const QString path = dir + QLatin1Char('/') + QLatin1String(name);
    const bool ok = picture.save(path);
    std::printf("%s %s\n", ok ? "wrote" : "FAILED", path.toUtf8().constData());
    return ok;
}

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    // Checked after the application object is made, because Qt takes its own options out of the
    // arguments. With "-platform offscreen DIR" only the directory is left and the count is 2.
    if (argc != 2) {
        std::fprintf(stderr, "usage: topicraft_screenshots DIR\n");
        // Status 2 stands for wrong usage, while 1 at the end of main means that a picture failed.
        return 2;
    }
    const QString dir = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(dir);
    const std::string sample = (QDir::tempPath() + QStringLiteral("/README.TXT")).toStdString();
    // The unnamed stream closes at the end of the statement, so the text is on disk before the
    // editor opens it. Binary mode keeps the line ends as written.
    std::ofstream(sample, std::ios::binary)
        << "Topicraft Pro keeps the text of a help file as topics in one ZestFolder.\r\n"
           "\r\nThis text file editor shows plain text files beside the folders.\r\n";

    bool ok = true;
    app::TOrganizerFrame frame({.startupNotice = false});
    // The factory needs the frame to be built and the frame needs the factory's address, hence the
    // two steps. Both come before startUp, and the factory has to live as long as the frame may
    // use it.
    app::FolderWindowFactory folders(frame);
    frame.setFolderWindowFactory(&folders);
    frame.resize(800, 600);
    frame.show();
    frame.startUp({});
    // The state and size are set again after startUp, so the picture is 800 by 600 whatever
    // start-up did to the window.
    frame.showNormal();
    frame.setGeometry(0, 0, 800, 600);
    // Gathering with &= still runs the save when ok is already false, so one failure does not skip
    // the remaining pictures.
    ok &= save(&frame, dir, "frame.png");

    auto* editor = frame.openTextEditor(sample);
    if (editor) {
        editor->setGeometry(20, 20, 560, 320);
        QMenu* file = frame.currentMenus().front();
        // The menu is opened from code and not by a click on the menu bar, so the states of its
        // items are brought up to date by hand.
        frame.refreshMenuStates(file);
        // Places the menu under its title on the menu bar. popup returns at once, where exec would
        // wait for a choice and hold up the run.
        file->popup(frame.menuBar()->mapToGlobal(
            frame.menuBar()->actionGeometry(file->menuAction()).bottomLeft()));
        ok &= saveWithMenu(frame, file, dir, "frame-texteditor.png");
        file->close();
        editor->setGeometry(0, 0, 640, 360);
        editor->widget()->setFocus();
        ok &= save(&frame, dir, "frame-toolbar.png");
    }

    // The strip's images at four times their size, in strip order.
    {
        // A cell is 64 pixels of image and 8 of gap, so nine columns make a sheet 9 * 72 + 8 = 656
        // wide.
        constexpr int kScale = 4, kSide = 16 * kScale, kGap = 8, kColumns = 9;
        const int count = app::ToolBarLayout::kImageCount;
        // Rounds up, so that a last row that is not full still gets its space: 10 images give (10
        // + 8) / 9 = 2 rows.
        const int rows = (count + kColumns - 1) / kColumns;
        QPixmap sheet(kColumns * (kSide + kGap) + kGap, rows * (kSide + kGap) + kGap);
        sheet.fill(frame.palette().color(QPalette::Window));
        QPainter painter(&sheet);
        for (int i = 0; i < count; ++i) {
            QSvgRenderer svg(app::TToolBar::imageResource(i));
            // The drawing is rendered straight at the large size, which keeps its edges sharp.
            // Image 10 falls in column 1 of row 1 and starts at 80,80.
            svg.render(&painter, QRectF(kGap + (i % kColumns) * (kSide + kGap),
                                        kGap + (i / kColumns) * (kSide + kGap), kSide, kSide));
        }
        painter.end();
        const QString path = dir + QStringLiteral("/toolbar-images.png");
        const bool saved = sheet.save(path);
        std::printf("%s %s\n", saved ? "wrote" : "FAILED", path.toUtf8().constData());
        ok &= saved;
    }

    const std::string notes = (QDir::tempPath() + QStringLiteral("/NOTES.TXT")).toStdString();
    std::ofstream(notes, std::ios::binary)
        << "Release notes for the help file\r\n"
           "===============================\r\n\r\n"
           "    - New topics: Installing, Upgrading, Licences.\r\n"
           "    - The contents now open at the Overview book.\r\n"
           "    - Jumps to the glossary show as pop-ups.\r\n\r\n"
           "Build it with:\r\n\r\n"
           "    topicraft-cli build --smart MYHELP.QXN\r\n";
    if (auto* text = frame.openTextEditor(notes)) {
        text->setGeometry(40, 30, 600, 380);
        text->runCommand(130); // Word Wrap
        // Equal ends select nothing and only place the caret: offset 31 is the end of the first
        // line, just after "file".
        text->buffer().setSelection(31, 31);
        ok &= save(&frame, dir, "texteditor.png");
        // Closed before its file is removed, and so that it does not stand in the later pictures
        // of the frame.
        text->close();
    }
    std::remove(notes.c_str());

    frame.openProgramHelp(504);
    if (app::HelpWindow* help = frame.helpWindow()) {
        help->search(QStringLiteral("backup"));
        // Rows count from zero, so this picks the second result of the search.
        help->results()->setCurrentRow(1);
        ok &= save(help, dir, "helpwindow.png");
        help->close();
    }

    app::MessageBox box(
        platform::BoxKind::Question, QString::fromUtf8("Topicraft Pro"),
        QString::fromStdString(MessageService::formatFromTable(msg::FileChangedSave, sample)),
        &frame);
    // The boxes and dialogs from here on are shown without being run, so none of them waits for an
    // answer.
    box.show();
    ok &= save(&box, dir, "messagebox-question.png");
    box.hide();

    app::MessageBox error(
        platform::BoxKind::Error, QString::fromStdString(MessageService::errorCaption()),
        QString::fromStdString(MessageService::formatFromTable(msg::TooManyWindows)), &frame);
    error.show();
    ok &= save(&error, dir, "messagebox-error.png");
    error.hide();

    app::TextViewerDialog viewer(&frame, "Help Compilation Results: from file SAMPLHLP.HPO",
                                 QString::fromUtf8("Microsoft (R) Help Compiler\n\nCompiling "
                                                   "file SAMPLHLP.HPJ\n\nNo errors found.\n"));
    viewer.show();
    ok &= save(&viewer, dir, "textviewer.png");
    viewer.hide();

    app::AboutBox about(app::AboutBox::Mode::About, &frame);
    about.show();
    ok &= save(&about, dir, "about.png");
    about.hide();

    // Filled from the frame's own preferences, so the picture shows the settings the program is
    // running with. The dialog is hidden again without being accepted.
    app::GeneralOptionsDialog general(frame.preferences().general, {}, &frame);
    general.show();
    ok &= save(&general, dir, "options-general.png");
    general.hide();

    app::PrintOptionsDialog printing(frame.preferences().general.printing, {}, &frame);
    printing.show();
    ok &= save(&printing, dir, "options-printing.png");
    printing.hide();

    // Print All Topics: the printout options, then the status window of the job.
    app::PrintTopicsDialog printTopics(QStringLiteral("Print All Topics"),
                                       QStringLiteral("Sample Help"), true, &frame);
    printTopics.show();
    ok &= save(&printTopics, dir, "print-options.png");
    printTopics.hide();
    app::PrintStatusWindow printStatus(&frame);
    // No print job runs here; the window is given the texts that a job would show.
    printStatus.open("PDF, Connected to /home/author/SAMPLHLP.pdf");
    printStatus.showProgress("Now printing page 3");
    ok &= save(&printStatus, dir, "print-status.png");
    printStatus.close();

    // The header exists only in memory, with just the fields set that the dialog should show, so
    // no folder file is needed.
    folder::FolderHeader header;
    header.setWord(folder::FolderHeader::TabSize, 4);
    header.setWord(folder::FolderHeader::RestoreDesktop, 1);
    header.setWord(folder::FolderHeader::OpenAtLastPosition, 1);
    // The bit is added with an or, which leaves the other options in the same byte as they are.
    header.bytes()[folder::FolderHeader::OptionBits] |= folder::FolderHeader::PrefixDateBit;
    header.setFixedString(folder::FolderHeader::WindowTitle, folder::FolderHeader::kWindowTitleSize,
                          "Sample Help");
    app::FolderOptionsDialog folderOptions(header, false, {}, {}, &frame);
    folderOptions.show();
    ok &= save(&folderOptions, dir, "options-folder.png");
    folderOptions.hide();

    // The default ZestMenu as an editor shows it, its Lists submenu open.
    {
        const zestmenu::ZestMenuFileRead read =
            zestmenu::readZestMenuFile(app::ProgramData::defaultZestMenu());
        const zestmenu::ZestMenuBuildResult built =
            zestmenu::buildZestMenu(read.topics, app::ProgramData::kDefaultZestMenuName);
        // A menu that cannot be read or built counts as a failed picture, but the scenes after it
        // still run.
        if (read.error || !built.tree) {
            std::printf("FAILED the default ZestMenu does not build\n");
            ok = false;
        } else {
            // The menu tree belongs to the build result, which is declared before the popup and so
            // outlives it.
            app::ZestMenuPopup popup(*built.tree, {});
            popup.move(frame.mapToGlobal(QPoint(40, 60)));
            popup.show();
            QMenu* column = popup.columns().front();
            QMenu* lists = nullptr;
            // The submenu is found by its label, including the ampersand of its shortcut. If no
            // item matches, the picture shows the first column alone.
            for (QAction* a : column->actions())
                if (a->menu() && a->text() == QStringLiteral("&Lists..."))
                    lists = a->menu();
            QApplication::processEvents();
            // Leaves 260 pixels on the right for the submenu and makes the picture at least 300
            // high. A popup of 200 by 250 gives 460 by 300.
            QPixmap picture(popup.width() + 260, std::max(popup.height(), 300));
            picture.fill(Qt::white);
            QPainter painter(&picture);
            painter.drawPixmap(0, 0, popup.grab());
            if (lists) {
                // Opens the submenu at the top right corner of its item, where a user would see it
                // unfold.
                lists->popup(
                    column->mapToGlobal(column->actionGeometry(lists->menuAction()).topRight()));
                // The submenu gets its final place and look only once its events have run, and the
                // offset below is read from that place.
                QApplication::processEvents();
                const QPoint at =
                    lists->mapToGlobal(QPoint(0, 0)) - popup.mapToGlobal(QPoint(0, 0));
                painter.drawPixmap(at, lists->grab());
                lists->hide();
            }
            painter.end();
            const QString path = dir + QStringLiteral("/zestmenu.png");
            const bool saved = picture.save(path);
            std::printf("%s %s\n", saved ? "wrote" : "FAILED", path.toUtf8().constData());
            ok &= saved;
            popup.hide();
        }
    }
    ok &= testing::takeTopicListShots(frame, dir);
    ok &= testing::takeHelpResultsShots(frame, dir);
    ok &= testing::takeHelpGenShots(frame, dir);

    // Clears the changed mark, so that closing all windows has nothing to ask about saving. The
    // editor has been open since the first scenes and is not used after this.
    if (editor)
        editor->setModified(false);
    frame.runCommand(cmd::CloseAllWindows);
    QApplication::processEvents();

    // The sample folder in its window with two topic editors beside it (a
    // copy: the picture must not change the build's sample).
    const std::string copy = (QDir::tempPath() + QStringLiteral("/SAMPLHLP.QXN")).toStdString();
    // A copy left by an earlier run is replaced. If the copy fails, this form of the call throws.
    std::filesystem::copy_file(TOPICRAFT_SAMPLE_FOLDER, copy,
                               std::filesystem::copy_options::overwrite_existing);
    frame.setGeometry(0, 0, 960, 640);
    if (frame.openDocument({.path = copy})) {
        QApplication::processEvents();
        auto* window = qobject_cast<app::FolderWindow*>(frame.activeChild());
        // The document just opened is expected to be the active child; if that is not a folder
        // window, the cast gives null and the scene is left out.
        if (window) {
            folder::TopicListModel& rows = window->folder().list();
            rows.clearSelection();
            for (int row : {1, 3})
                if (rows.validRow(row))
                    rows.setSelected(row, true);
            frame.runCommand(cmd::OpenSelectedTopics);
            QApplication::processEvents();
            window->setGeometry(0, 0, 330, 470);
            // Stacks the editors to the right of the folder window: it ends at 330 and they start
            // at 340. With two of them the tops are at 0 and 235, and together they reach 470, the
            // folder window's height.
            int y = 0;
            for (app::QzMDIChild* child : frame.documentWindows(app::ChildKind::TopicEditor)) {
                child->setGeometry(340, y, 570, 235);
                y += 235;
            }
            // Brings the folder window back to the front of the editors, with the focus in its
            // list, before the picture is taken.
            frame.mdiArea()->setActiveSubWindow(window);
            window->listView()->setFocus();
            ok &= save(&frame, dir, "folderwindow.png");
        }
    }
    // The folder window is closed before the copy it shows is deleted.
    frame.runCommand(cmd::CloseAllWindows);
    QApplication::processEvents();
    std::remove(copy.c_str());
    frame.close();
    std::remove(sample.c_str());
    // Zero is returned only if no save has reported a failure.
    return ok ? 0 : 1;
}
