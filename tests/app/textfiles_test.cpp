// Import and export of topics as text through a folder window: the file
// dialogs, the options dialogs IMPORTOPTIONS and EXPORTOPTIONS with their
// rules, the questions, and what is kept for the next time.
#include "app/importexport/exportoptionsdialog.h"
#include "app/importexport/importoptionsdialog.h"
#include "core/base/messageservice.h"
#include "core/folder/folderheader.h"
#include "core/folder/tmemofile.h"
#include "core/settings/preferences.h"
#include "folderwindowfixture.h"
#include "resources/commandids.h"
#include "scriptedmessages.h"
#include "tempdir.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QMdiArea>

using namespace topicraft;
using namespace topicraft::testing;
using app::ExportOptionsDialog;
using app::FolderWindow;
using app::ImportOptionsDialog;
namespace fs = std::filesystem;

namespace {

// Looks up a control by its number as object name. A missing one is reported with its number, but
// null is still returned, so the caller's next use of it would fail.
template <class W> W* child(QWidget* dialog, int id) {
    W* w = dialog->findChild<W*>(QString::number(id));
    EXPECT_TRUE(w) << id;
    return w;
}

// The tests queue answers for the file dialogs in m_prompts and register handlers for the options
// dialogs, then run the command. Both have to be in place first, because the command does not
// return until its dialogs are closed.
class TextFiles : public FolderWindowFixture {
protected:
    // Opens a folder with the two topics Alpha and Beta and makes its window the active one, so
    // that the frame's commands go to it. Gives null if the folder did not open.
    FolderWindow* start(bool userOrder = false) {
        startFrame();
        FolderWindow* w = open(folderFile(
            "Texts.QXN", {{"Alpha", "first\r\n"}, {"Beta", "second line\r\n"}}, userOrder));
        if (w) {
            frame().mdiArea()->setActiveSubWindow(w);
            QApplication::processEvents();
        }
        return w;
    }
    static std::string header(FolderWindow* w, int offset, int size) {
        return w->folder().header().fixedString(offset, size);
    }
};

} // namespace

TEST_F(TextFiles, ImportTopicsFromATextFileThroughItsDialog) {
    FolderWindow* w = start();
    ASSERT_NE(w, nullptr);
    // The text holds several cases at once: a line before the first delimiter, which makes no
    // topic, and the delimiter in both cases, "#T" and "#t", which both count. The line after a
    // delimiter is the topic's name.
    const fs::path source =
        file("topics.abcd", "head\r\n#T\r\nGamma\r\none\r\ntwo\r\n#t\r\nDelta\r\n"
                            "three\r\n");
    m_prompts.answerOpen(source);
    // Set inside the dialog handler and checked after the command, so it stays false, and the test
    // fails, if the dialog never opens.
    bool delimiterNeeded = false;
    whenModal([&](QWidget* dialog) {
        EXPECT_EQ(dialog->objectName().toStdString(), "10");
        {
            // OK without a delimiter line says so and keeps the dialog.
            ScriptedMessages script;
            script.expect(msg::DelimiterRequired);
            child<QLineEdit>(dialog, ImportOptionsDialog::kDelimiter)->clear();
            static_cast<QDialog*>(dialog)->accept();
            delimiterNeeded = dialog->isVisible() && script.allMet();
        }
        child<QLineEdit>(dialog, ImportOptionsDialog::kDelimiter)->setText("#T");
        child<QCheckBox>(dialog, ImportOptionsDialog::kJoinLines)->setChecked(true);
        static_cast<QDialog*>(dialog)->accept();
    });
    frame().runCommand(cmd::ImportDelimitedText);
    EXPECT_TRUE(delimiterNeeded);
    EXPECT_EQ(m_prompts.titles.back(), "Import Topics From A Text File");
    // The rows are in order of name, so Delta stands before Gamma although it comes later in the
    // file.
    EXPECT_EQ(shownRows(w), (std::vector<std::string>{"Alpha", "Beta", "Delta", "Gamma"}));
    // Row 2 is Delta, the last topic in the file.
    EXPECT_EQ(shownSelection(w), std::vector<int>{1 + 1});
    EXPECT_TRUE(w->folder().modified());
    // The lines were joined; the filter and the options are kept.
    folder::QzAssociation* gamma = w->folder().index().find("Gamma");
    ASSERT_NE(gamma, nullptr);
    std::string text;
    ASSERT_TRUE(w->folder().openContent(*gamma)->readAll(text));
    // The line break between "one" and "two" became a space, and the one at the end stays.
    EXPECT_EQ(text, "one two\r\n");
    // The kept filter comes from the extension of the chosen file, cut to three letters:
    // topics.abcd gives *.abc.
    EXPECT_EQ(header(w, folder::FolderHeader::ImportFilter, 6), "*.abc");
    EXPECT_EQ(frame().preferences().general.textImport.delimiterLine, "#T");
    EXPECT_TRUE(frame().preferences().general.textImport.joinLines);

    // The next import opens where the folder is, with its filter first;
    // Cancel in the options dialog imports nothing and keeps the options.
    m_prompts.answerOpen(source);
    whenModal([](QWidget* dialog) {
        EXPECT_EQ(child<QLineEdit>(dialog, ImportOptionsDialog::kDelimiter)->text(), "#T");
        // Changes the field before rejecting, so that the check for "#T" below can tell whether
        // Cancel really dropped the edit.
        child<QLineEdit>(dialog, ImportOptionsDialog::kDelimiter)->setText("other");
        static_cast<QDialog*>(dialog)->reject();
    });
    frame().runCommand(cmd::ImportDelimitedText);
    EXPECT_EQ(m_prompts.initials.back(), w->folder().path().parent_path());
    EXPECT_EQ(shownRows(w).size(), 4u);
    EXPECT_EQ(frame().preferences().general.textImport.delimiterLine, "#T");
    w->folder().setModified(false);
}

TEST_F(TextFiles, ImportWholeTextFilesAsksAboutJoiningAndSkipsATopicThatExists) {
    FolderWindow* w = start();
    ASSERT_NE(w, nullptr);
    const fs::path one = file("one.txt", "a\r\nb\r\n");
    const fs::path two = file("two.txt", "c\r\n");
    m_prompts.answerOpenFiles(std::vector<fs::path>{one, two});
    {
        ScriptedMessages script;
        // One question covers both files, as the script expects it once for a choice of two.
        script.expect(msg::JoinLinesQuestion, platform::ResultYes);
        frame().runCommand(cmd::ImportWholeTextFiles);
    }
    EXPECT_EQ(m_prompts.titles.back(), "Import whole text files as topics");
    // The topic is named after the full path of the file, so the test builds the names from the
    // paths it was given.
    const std::string copyOne = "Copy of " + one.string();
    const std::string copyTwo = "Copy of " + two.string();
    EXPECT_EQ(shownRows(w), (std::vector<std::string>{"Alpha", "Beta", copyOne, copyTwo}));
    std::string text;
    ASSERT_TRUE(w->folder().openContent(*w->folder().index().find(copyOne))->readAll(text));
    EXPECT_EQ(text, "a b\r\n");
    EXPECT_TRUE(frame().preferences().general.textImport.joinLines);

    // Again: the first file's topic exists; No to going on ends there.
    m_prompts.answerOpenFiles(std::vector<fs::path>{one, two});
    {
        ScriptedMessages script;
        // One message about an existing topic is expected although both files have one, because No
        // ends the run before the second file. The No to joining is kept even so, as the option
        // below shows.
        script.expect(msg::JoinLinesQuestion, platform::ResultNo)
            .expect(msg::FileAlreadyTopic, platform::ResultNo);
        frame().runCommand(cmd::ImportWholeTextFiles);
    }
    EXPECT_EQ(shownRows(w).size(), 4u);
    EXPECT_FALSE(frame().preferences().general.textImport.joinLines);
    // Cancel to the question imports nothing.
    m_prompts.answerOpenFiles(std::vector<fs::path>{file("three.txt", "d\r\n")});
    {
        ScriptedMessages script;
        script.expect(msg::JoinLinesQuestion, platform::ResultCancel);
        frame().runCommand(cmd::ImportWholeTextFiles);
    }
    EXPECT_EQ(shownRows(w).size(), 4u);
    w->folder().setModified(false);
}

TEST_F(TextFiles, ExportThroughTheOptionsDialogThenSaveAsTextKeepsABackup) {
    FolderWindow* w = start();
    ASSERT_NE(w, nullptr);
    // The selection is cleared first, so that exactly the two rows set below are exported, Alpha
    // and then Beta.
    w->folder().list().clearSelection();
    w->folder().list().setSelected(0, true);
    w->folder().list().setSelected(1, true);
    const fs::path out = m_files / "out.txt";
    m_prompts.answerSave(out);
    // Collects what is seen while the dialog is open and is checked after the command, so a dialog
    // that never opened counts as a failure.
    bool rulesHeld = false;
    whenModal([&](QWidget* dialog) {
        EXPECT_EQ(dialog->objectName().toStdString(), "5");
        auto* delimiter = child<QLineEdit>(dialog, ExportOptionsDialog::kDelimiter);
        auto* breakLines = child<QCheckBox>(dialog, ExportOptionsDialog::kBreakLines);
        auto* column = child<QLineEdit>(dialog, ExportOptionsDialog::kBreakColumn);
        auto* noName = child<QCheckBox>(dialog, ExportOptionsDialog::kNoTopicName);
        auto* blank = child<QCheckBox>(dialog, ExportOptionsDialog::kBlankLines);
        auto* dashes = child<QCheckBox>(dialog, ExportOptionsDialog::kDashes);
        // The delimiter and the dashes are filled in first, so that there is something for the
        // next box to empty.
        delimiter->setText("#T");
        dashes->setChecked(true);
        // Not exporting the name empties and disables what decorates it.
        noName->setChecked(true);
        const bool emptied = delimiter->text().isEmpty() && !delimiter->isEnabled() &&
                             !dashes->isChecked() && !dashes->isEnabled() && !blank->isEnabled();
        noName->setChecked(false);
        // The column can be edited only while breaking lines is on, which it is not yet at this
        // point.
        const bool columnFollows = !column->isEnabled();
        breakLines->setChecked(true);
        // Unchecking the box gives the fields back but not their former contents, so both are set
        // again for the export.
        delimiter->setText("#T");
        dashes->setChecked(true);
        // Column 0 is refused with a message that quotes the value, and the dialog stays open. The
        // 8 entered later is accepted.
        column->setText("0");
        {
            ScriptedMessages script;
            script.expect(msg::InvalidBreakColumn);
            static_cast<QDialog*>(dialog)->accept();
            rulesHeld = emptied && columnFollows && column->isEnabled() && dialog->isVisible() &&
                        script.recorded().at(0).text == "Invalid value for break column 0";
        }
        column->setText("8");
        static_cast<QDialog*>(dialog)->accept();
    });
    frame().runCommand(cmd::ExportToTextFile);
    EXPECT_TRUE(rulesHeld);
    EXPECT_EQ(m_prompts.titles.back(), "Export Selected Topics to a Text File");
    // No earlier export: the folder's name with extension TXT.
    EXPECT_EQ(m_prompts.initials.back(), fs::path(w->folder().path()).replace_extension("TXT"));
    // The dashes are as many as the letters of the name, 5 for Alpha and 4 for Beta. With the
    // break column at 8, "second line" with its 11 characters is broken at the space, while
    // "first" fits.
    const std::string first =
        "#T\r\nAlpha\r\n-----\r\nfirst\r\n#T\r\nBeta\r\n----\r\nsecond\r\nline\r\n";
    EXPECT_EQ(readFileBytes(out), first);
    EXPECT_EQ(header(w, folder::FolderHeader::LastExportFile, 80), out.string());
    // The column is kept as the text that was typed, not as a number.
    EXPECT_EQ(frame().preferences().general.textExport.breakColumn, "8");

    // Save As Text: the same options, no dialog; the last file is proposed,
    // replacing it is asked and the old one stays as BAK.
    w->folder().list().selectOnly(0);
    m_prompts.answerSave(out);
    {
        ScriptedMessages script;
        script.expect(msg::TextFileExistsOverwrite, platform::ResultYes);
        frame().runCommand(cmd::SaveSelectedAsText);
    }
    EXPECT_EQ(m_prompts.initials.back(), out);
    // The delimiter and the dashes appear again without a dialog, which shows that the options of
    // the first export were used.
    EXPECT_EQ(readFileBytes(out), "#T\r\nAlpha\r\n-----\r\nfirst\r\n");
    EXPECT_EQ(readFileBytes(m_files / "out.BAK"), first);

    // Cancel in the options dialog writes nothing.
    m_prompts.answerSave(m_files / "never.txt");
    whenModal([](QWidget* dialog) { static_cast<QDialog*>(dialog)->reject(); });
    frame().runCommand(cmd::ExportToTextFile);
    EXPECT_FALSE(fs::exists(m_files / "never.txt"));
}
