// Printing from the desktop program's windows: the print dialog answered by
// the test with a PDF file, the printout options of a folder, the status
// window with Cancel, and the pages read back with pdftotext.
#include "app/editors/topiceditor.h"
#include "app/print/pdffiletarget.h"
#include "app/printing/iprintdialog.h"
#include "app/printing/printstatuswindow.h"
#include "app/printing/printtopicsdialog.h"
#include "app/printing/qtprintdialog.h"
#include "app/shell/textviewerdialog.h"
#include "core/base/messageservice.h"
#include "core/print/printcommands.h"
#include "folderwindowfixture.h"
#include "pdftext.h"
#include "resources/commandids.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QPrinter>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <fstream>

using namespace topicraft;
using namespace topicraft::testing;
using app::FolderWindow;
namespace fs = std::filesystem;

namespace {

// The print dialog as a test answers it: a PDF file, or Cancel.
class PdfPrintDialog : public app::IPrintDialog {
public:
    // Returning null stands for Cancel. The call is counted before that decision, so cancelled
    // dialogs show up in the counter as well.
    std::unique_ptr<app::PrintTarget> choose(QWidget*) override {
        ++shown;
        if (!file)
            return nullptr;
        auto target = std::make_unique<app::PdfFileTarget>(*file, app::PdfFileTarget::plainA4(),
                                                           QStringLiteral("test"));
        target->range = range;
        return target;
    }
    // No value means that the next dialog is cancelled. Tests set it after startFrame() and before
    // the command that prints.
    std::optional<fs::path> file;
    // Handed to the target unchanged; without a value no page range is set.
    std::optional<print::PageRange> range;
    int shown = 0;
};

// The search is case sensitive, which the tests use to tell a topic's name, "Alpha", from its
// body, "alpha text".
bool has(const std::string& page, const std::string& text) {
    return page.find(text) != std::string::npos;
}

class Printing : public FolderWindowFixture {
protected:
    // The frame takes ownership of the fake dialog and the fixture keeps a plain pointer to steer
    // it. That pointer is null until this has run, so a test must call startFrame() before it
    // touches m_dialog.
    void prepareFrame(app::TOrganizerFrame& frame) override {
        FolderWindowFixture::prepareFrame(frame);
        auto dialog = std::make_unique<PdfPrintDialog>();
        m_dialog = dialog.get();
        frame.setPrintDialog(std::move(dialog));
    }
    // Writes a folder of three topics and makes its window the active one, since the print
    // commands act on the active window. Events are processed so that the activation has taken
    // effect on return. The result is null if the folder did not open, so callers assert on it.
    FolderWindow* openThree() {
        FolderWindow* w = open(folderFile(
            "Print.QXN",
            {{"Alpha", "alpha text\r\n"}, {"Beta", "beta text\r\n"}, {"Gamma", "gamma text\r\n"}}));
        if (w) {
            frame().mdiArea()->setActiveSubWindow(w);
            QApplication::processEvents();
        }
        return w;
    }
    // Replaces the selection instead of adding to it. Rows count from 0, so {0, 2} means Alpha and
    // Gamma.
    void select(FolderWindow* w, std::vector<int> rows) {
        w->folder().list().clearSelection();
        for (int r : rows)
            w->folder().list().setSelected(r, true);
    }
    // Leaves the editor active, so a following Print goes to it and not to the folder. Returns
    // null if the active window is not a topic editor.
    app::TopicEditor* openEditor(FolderWindow* w, int row) {
        select(w, {row});
        frame().runCommand(cmd::OpenSelectedTopics);
        return qobject_cast<app::TopicEditor*>(frame().mdiArea()->activeSubWindow());
    }
    // Answers the printout options dialog when it shows: its caption and
    // proposed title are kept for the test.
    void answerPrintOptions(QString title, bool pageBreaks, bool ok = true) {
        // Captures by value, because the dialog appears after this method has returned.
        whenModal([this, title, pageBreaks, ok](QWidget* modal) {
            auto* dialog = qobject_cast<app::PrintTopicsDialog*>(modal);
            if (!dialog) {
                // Records the failure and closes the stranger, so that the command waiting on that
                // dialog can return.
                ADD_FAILURE() << "not the printout options dialog";
                modal->close();
                return;
            }
            m_caption = dialog->windowTitle();
            // Read before the next line overwrites the field with the test's answer.
            m_proposed = dialog->titleField()->text();
            dialog->titleField()->setText(title);
            dialog->pageBreakBox()->setChecked(pageBreaks);
            ok ? dialog->accept() : dialog->reject();
        });
    }

    // Not owned; valid as long as the frame keeps the dialog.
    PdfPrintDialog* m_dialog = nullptr;
    QString m_caption, m_proposed;
};

} // namespace

TEST_F(Printing, PrintAllAsksForTheTitleStoresItAndPrintsEveryTopicWithContents) {
    auto& f = startFrame();
    FolderWindow* w = openThree();
    ASSERT_NE(w, nullptr);
    // Must be set before the command, or the fake dialog would answer with Cancel.
    m_dialog->file = m_files / "all.pdf";
    answerPrintOptions(QStringLiteral("Handbook"), true);
    f.runCommand(cmd::Print);
    EXPECT_EQ(m_caption, QStringLiteral("Print All Topics"));
    EXPECT_EQ(m_proposed, QStringLiteral("Print.QXN")); // no stored title: the file name

    const std::vector<std::string> pages = pdfPages(*m_dialog->file);
    // A page break before each topic: three body pages and the contents.
    ASSERT_EQ(pages.size(), 4u);
    EXPECT_TRUE(has(pages[0], "Handbook"));
    EXPECT_TRUE(has(pages[0], "alpha text"));
    EXPECT_TRUE(has(pages[1], "beta text"));
    EXPECT_TRUE(has(pages[2], "gamma text"));
    // The contents come after the body and carry their own page numbers, hence index 3 behind the
    // three topic pages.
    EXPECT_TRUE(has(pages[3], "Contents-1"));
    EXPECT_TRUE(has(pages[3], "Gamma"));

    // OK stored both answers; the next time they are proposed.
    EXPECT_EQ(w->folder().header().printTitle(), "Handbook");
    EXPECT_TRUE(print::folderPageBreaks(w->folder()));
    // The answers change the folder in memory, which is why a question about saving is announced
    // at the end of the test.
    EXPECT_TRUE(w->folder().modified());
    // The last argument rejects the options dialog this time. The file is still set, so just the
    // counter can show that the print dialog was not reached.
    answerPrintOptions(QStringLiteral("Handbook"), true, false);
    f.runCommand(cmd::Print);
    EXPECT_EQ(m_proposed, QStringLiteral("Handbook"));
    EXPECT_EQ(m_dialog->shown, 1); // Cancel in the options: no print dialog
    // The folder is still modified, so closing it asks whether to save; the answer is No.
    m_messages.expect(msg::FolderChangedSave, platform::ResultNo);
}

TEST_F(Printing, PrintSelectedOfOneTopicAsksNothingAndPrintsItUnderItsName) {
    auto& f = startFrame();
    FolderWindow* w = openThree();
    ASSERT_NE(w, nullptr);
    // A single row, Beta. No answer for an options dialog is prepared, since none may appear.
    select(w, {1});
    m_dialog->file = m_files / "one.pdf";
    f.runCommand(cmd::PrintSelectedTopics);
    const std::vector<std::string> pages = pdfPages(*m_dialog->file);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_TRUE(has(pages[0], "Beta"));
    EXPECT_TRUE(has(pages[0], "beta text"));
    EXPECT_FALSE(has(pages[0], "alpha text"));
    EXPECT_FALSE(has(pages[0], "Contents"));
    // With no title asked for, nothing is stored and the folder stays unchanged, so no question
    // about saving is announced either.
    EXPECT_FALSE(w->folder().modified());
}

TEST_F(Printing, PrintSelectedOfTwoTopicsAsksUnderItsOwnCaption) {
    auto& f = startFrame();
    FolderWindow* w = openThree();
    ASSERT_NE(w, nullptr);
    // Skips the middle row, so that the absence of "beta text" proves the selection was respected.
    select(w, {0, 2});
    m_dialog->file = m_files / "two.pdf";
    answerPrintOptions(QStringLiteral("Two"), false);
    f.runCommand(cmd::PrintSelectedTopics);
    EXPECT_EQ(m_caption, QStringLiteral("Print Selected Topics"));
    const std::vector<std::string> pages = pdfPages(*m_dialog->file);
    ASSERT_EQ(pages.size(), 2u); // both topics on one page, then the contents
    EXPECT_TRUE(has(pages[0], "alpha text"));
    EXPECT_TRUE(has(pages[0], "gamma text"));
    EXPECT_FALSE(has(pages[0], "beta text"));
    EXPECT_TRUE(has(pages[1], "Contents-1"));
    m_messages.expect(msg::FolderChangedSave, platform::ResultNo);
}

TEST_F(Printing, PrintListOfTopicsPrintsTheRowNames) {
    auto& f = startFrame();
    ASSERT_NE(openThree(), nullptr);
    m_dialog->file = m_files / "names.pdf";
    f.runCommand(cmd::PrintListOfTopics);
    const std::vector<std::string> pages = pdfPages(*m_dialog->file);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_TRUE(has(pages[0], "Alpha"));
    EXPECT_TRUE(has(pages[0], "Gamma"));
    // The lower-case body text must be missing: the list holds names, not contents.
    EXPECT_FALSE(has(pages[0], "alpha text"));
}

TEST_F(Printing, ATopicEditorPrintsItsTextAsTypedUnderTheTopicName) {
    auto& f = startFrame();
    FolderWindow* w = openThree();
    ASSERT_NE(w, nullptr);
    app::TopicEditor* editor = openEditor(w, 0);
    ASSERT_NE(editor, nullptr);
    // Replaces the text in the editor without storing it in the folder, so finding it in the PDF
    // proves that the editor's current text is printed.
    editor->editor()->setPlainText(QStringLiteral("typed, not saved\nsecond line"));
    m_dialog->file = m_files / "editor.pdf";
    f.runCommand(cmd::Print);
    const std::vector<std::string> pages = pdfPages(*m_dialog->file);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_TRUE(has(pages[0], "typed, not saved"));
    EXPECT_TRUE(has(pages[0], "second line"));
    EXPECT_FALSE(has(pages[0], "alpha text"));
}

TEST_F(Printing, PrintAllStoresTheTextOfOpenEditorsFirst) {
    auto& f = startFrame();
    FolderWindow* w = openThree();
    ASSERT_NE(w, nullptr);
    app::TopicEditor* editor = openEditor(w, 0);
    ASSERT_NE(editor, nullptr);
    // The keys go in at the start of the text, giving "typed alpha text".
    QTest::keyClicks(editor->editor(), QStringLiteral("typed "));
    // With the editor still active, Print would print that one topic; the folder window must be in
    // front to print everything.
    frame().mdiArea()->setActiveSubWindow(w);
    QApplication::processEvents();
    m_dialog->file = m_files / "stored.pdf";
    answerPrintOptions(QStringLiteral("T"), false);
    f.runCommand(cmd::Print);
    const std::vector<std::string> pages = pdfPages(*m_dialog->file);
    ASSERT_FALSE(pages.empty());
    EXPECT_TRUE(has(pages[0], "typed alpha text"));
    m_messages.expect(msg::FolderChangedSave, platform::ResultNo);
}

TEST_F(Printing, CancelInTheStatusWindowStopsTheJobAndWritesNoFile) {
    auto& f = startFrame();
    std::vector<std::pair<std::string, std::string>> topics;
    std::string text;
    // 3000 lines in each of 20 topics make 60000 lines, which keeps the job running long enough
    // for the timer to find the status window.
    for (int i = 0; i < 3000; ++i)
        text += "line " + std::to_string(i) + "\r\n";
    for (int i = 0; i < 20; ++i)
        topics.emplace_back("Topic" + std::to_string(100 + i), text);
    FolderWindow* w = open(folderFile("Long.QXN", topics));
    ASSERT_NE(w, nullptr);
    frame().mdiArea()->setActiveSubWindow(w);
    QApplication::processEvents();
    m_dialog->file = m_files / "cancelled.pdf";
    answerPrintOptions(QStringLiteral("Long"), false);
    // Once the status window is up, Cancel is clicked from inside the job.
    QString printerLine;
    // A timer is needed because runCommand() blocks until the job is over; it fires while the job
    // lets events through. Allocated on the heap, it disposes of itself in its own handler.
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, &printerLine] {
        // The options dialog can be the modal widget on early ticks; the cast then yields null and
        // the next tick tries again.
        auto* status = qobject_cast<app::PrintStatusWindow*>(QApplication::activeModalWidget());
        if (!status || !status->isVisible())
            return;
        // Taken before the click, which ends the job and with it the window. The variable is
        // captured by reference and outlives runCommand().
        printerLine = status->printerLine();
        poll->stop();
        poll->deleteLater();
        status->cancelButton()->click();
    });
    poll->start(5);
    ScriptedMessages script;
    script.expect(msg::PrintingCanceled);
    f.runCommand(cmd::Print);
    EXPECT_TRUE(script.allMet());
    EXPECT_EQ(printerLine, QStringLiteral("PDF, Connected to ") +
                               QString::fromStdString(m_dialog->file->string()));
    // Cancelling must not leave a partly written PDF behind.
    EXPECT_FALSE(fs::exists(*m_dialog->file));
    // The title was stored when the options were accepted, before the job began, so the folder is
    // modified even though nothing was printed.
    m_messages.expect(msg::FolderChangedSave, platform::ResultNo);
}

TEST_F(Printing, ARangeBeyondTheLastPageSaysSoAndCancelInThePrintDialogSaysNothing) {
    auto& f = startFrame();
    ASSERT_NE(openThree(), nullptr);
    m_dialog->file = m_files / "range.pdf";
    // The list of three names fills one page, so a range starting at page 5 has nothing to print.
    m_dialog->range = print::PageRange{5, 6};
    ScriptedMessages script;
    script.expect(msg::BeyondLastPage);
    f.runCommand(cmd::PrintListOfTopics);
    EXPECT_TRUE(script.allMet());

    // Without a file the fake dialog returns null, as on Cancel.
    m_dialog->file.reset();
    ScriptedMessages silent; // strict: any box fails the test
    f.runCommand(cmd::PrintListOfTopics);
    // Both commands reached the print dialog; the second ended there without a message.
    EXPECT_EQ(m_dialog->shown, 2);
}

TEST_F(Printing, APdfThatWouldReplaceTheFolderIsRefused) {
    auto& f = startFrame();
    FolderWindow* w = openThree();
    ASSERT_NE(w, nullptr);
    const fs::path folderPath = w->folder().path();
    const auto before = fs::file_size(folderPath);
    // The output path is the open folder's own file, the one target that must be refused.
    m_dialog->file = folderPath;
    ScriptedMessages script;
    script.expect(msg::OutputIsFolder);
    f.runCommand(cmd::PrintListOfTopics);
    EXPECT_TRUE(script.allMet());
    // An unchanged size shows that the folder file was not replaced by a PDF.
    EXPECT_EQ(fs::file_size(folderPath), before);
}

TEST(PrintDialogTarget, APdfPrinterWritesAFileAndKeepsTheChosenRange) {
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QStringLiteral("/tmp/out.pdf"));
    // The from and to pages count just in this mode; switching to AllPages further down must yield
    // a target without a range.
    printer.setPrintRange(QPrinter::PageRange);
    printer.setFromTo(3, 3);
    // Turns the printer's settings into a target without showing a dialog or printing, so neither
    // the frame nor the fixture is needed.
    std::unique_ptr<app::PrintTarget> target = app::QtPrintDialog::targetFor(printer);
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->outputFile(), fs::path("/tmp/out.pdf"));
    ASSERT_TRUE(target->range.has_value());
    EXPECT_EQ(target->range->from, 3);
    EXPECT_EQ(target->range->to, 3);

    printer.setPrintRange(QPrinter::AllPages);
    target = app::QtPrintDialog::targetFor(printer);
    ASSERT_NE(target, nullptr);
    EXPECT_FALSE(target->range.has_value());
}

TEST_F(Printing, TheTextViewerPrintsItsTextUnderItsCaption) {
    startFrame();
    m_dialog->file = m_files / "viewer.pdf";
    // Built directly with the frame as parent; the counter at the end confirms that its button
    // goes through the frame's print dialog.
    app::TextViewerDialog viewer(&frame(), "Compiler results",
                                 QStringLiteral("line one\nline two"));
    ASSERT_TRUE(viewer.printButton()->isEnabled());
    viewer.printButton()->click();
    const std::vector<std::string> pages = pdfPages(*m_dialog->file);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_TRUE(has(pages[0], "line one"));
    EXPECT_TRUE(has(pages[0], "line two"));
    EXPECT_EQ(m_dialog->shown, 1);
    EXPECT_TRUE(viewer.isEnabled());
}
