// The folder window's non-help RTF export (dialog RTFPRINT, the RTF file,
// the clipboard question and both clipboard flavours) and Show Topics with
// No HelpTopic Definitions (the same dialog explaining, then the selection).
#include "app/editors/topiceditor.h"
#include "app/helpresults/rtfprintdialog.h"
#include "core/base/messageservice.h"
#include "core/editing/itextbuffer.h"
#include "core/helpgen/analysis/helpgenoptions.h"
#include "dialogcontrols.h"
#include "folderwindowfixture.h"
#include "resources/commandids.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <fstream>
#include <iterator>

using namespace topicraft;
using namespace topicraft::testing;
using app::RtfPrintDialog;

namespace {

// Runs the export and the topic search as menu commands on a small folder made for each test, then
// checks the RTF file, the clipboard, the messages and the selection. A test opens the folder,
// selects topics, and sets up both the scripted answers and the callback that works the dialog
// before it runs the command, because the command returns only when the dialog is done. The last
// test leads both commands into the same faulty statement.
std::string readAll(const std::filesystem::path& file) {
    // Binary mode keeps the line ends as they were written. A file that cannot be opened reads as
    // an empty string, which then fails the check for the RTF header.
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Alpha and Gamma have a definition and Beta has none; the search for topics without one depends
// on that gap.
const char* const kAttributes = "HelpTopic \"Alpha\" { Keywords = \"a\" }\r\n"
                                "HelpTopic \"Gamma\" { Keywords = \"g\" }\r\n";

class RtfExport : public FolderWindowFixture {
protected:
    // Each call starts a frame, so an earlier one must be closed first. The result is null when
    // the folder does not open, and callers check it before use.
    app::FolderWindow* openFolder(std::vector<std::pair<std::string, std::string>> topics = {
                                      {"~HelpAttributes", kAttributes},
                                      {"Alpha", "alpha text\r\nsecond line"},
                                      {"Beta", "beta text"},
                                      {"Gamma", "gamma text"},
                                  }) {
        startFrame();
        app::FolderWindow* w = open(folderFile("Ops.QXN", topics));
        if (w) {
            // Commands go through the frame to the active window; processing events lets the
            // activation take effect before the first command.
            frame().mdiArea()->setActiveSubWindow(w);
            QApplication::processEvents();
        }
        return w;
    }
    void select(app::FolderWindow* w, const std::vector<std::string>& names) {
        // The old selection goes first, so the result is just the named topics. A name without a
        // row is passed over silently.
        w->folder().list().clearSelection();
        for (const std::string& n : names)
            for (int row = 0; row < w->folder().list().count(); ++row)
                if (w->folder().list().at(row)->entry()->name() == n)
                    w->folder().list().setSelected(row, true);
    }
    // Reads the selection from what the window shows, not from the folder's list that select()
    // changes, so it also checks that the two agree.
    std::vector<std::string> selectedNames(app::FolderWindow* w) {
        std::vector<std::string> names;
        const std::vector<std::string> rows = shownRows(w);
        for (int row : shownSelection(w))
            names.push_back(rows.at(static_cast<std::size_t>(row)));
        return names;
    }
    // The export takes the folder's name and place: Ops.QXN gives Ops.RTF beside it.
    std::filesystem::path rtfFile() const { return m_files.path() / "Ops.RTF"; }
    // Button 1 is OK; the tests use button 2 for Cancel.
    static void clickOk(QWidget* dialog) { control<QPushButton>(dialog, 1)->click(); }
};

} // namespace

TEST_F(RtfExport, YesPutsPlainTextAndRtfOnTheClipboardNoLeavesItAlone) {
    app::FolderWindow* w = openFolder();
    ASSERT_NE(w, nullptr);
    const struct {
        int answer;
        bool copied;
    } cases[] = {{platform::ResultNo, false}, {platform::ResultYes, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        // Otherwise the second case could pass on the file that the first one wrote.
        std::filesystem::remove(rtfFile());
        // A known text shows afterwards whether the clipboard was touched.
        QApplication::clipboard()->setText(QStringLiteral("before"));
        // Special topics selected with the others go into neither flavour.
        select(w, {"~HelpAttributes", "Alpha", "Beta"});
        ScriptedMessages script;
        script.expect(msg::RtfCreatedCopy, c.answer);
        whenModal([](QWidget* dialog) {
            EXPECT_EQ(dialog->objectName(), "RTFPRINT");
            EXPECT_EQ(dialog->windowTitle(), "Export selected topics as non-help RTF");
            clickOk(dialog);
        });
        frame().runCommand(cmd::ExportNonHelpRtf);
        ASSERT_TRUE(script.allMet());
        // The question tells the user the full path of the new file.
        EXPECT_NE(script.recorded().at(0).text.find(rtfFile().string()), std::string::npos);

        const std::string rtf = readAll(rtfFile());
        ASSERT_TRUE(rtf.starts_with("{\\rtf1")) << rtf.substr(0, 40);
        EXPECT_NE(rtf.find("alpha text"), std::string::npos);
        EXPECT_NE(rtf.find("beta text"), std::string::npos);
        // Gamma was not selected, and the word Keywords occurs only in the special topic, so
        // finding either would mean too much was exported.
        EXPECT_EQ(rtf.find("gamma text"), std::string::npos);
        EXPECT_EQ(rtf.find("Keywords"), std::string::npos);
        // No help footnotes in an ordinary document.
        EXPECT_EQ(rtf.find("{\\footnote"), std::string::npos);

        const QMimeData* data = QApplication::clipboard()->mimeData();
        ASSERT_NE(data, nullptr);
        if (c.copied) {
            // Each topic gives its name, a blank line and its text, with a blank line between
            // topics and no line end after the last.
            EXPECT_EQ(data->text().toStdString(),
                      "Alpha\r\n\r\nalpha text\r\nsecond line\r\n\r\nBeta\r\n\r\nbeta text");
            // The clipboard holds the same bytes as the file, not a second rendering.
            EXPECT_EQ(data->data(QStringLiteral("text/rtf")).toStdString(), rtf);
        } else {
            EXPECT_EQ(data->text(), QStringLiteral("before"));
            EXPECT_FALSE(data->hasFormat(QStringLiteral("text/rtf")));
        }
    }
}

TEST_F(RtfExport, TheDialogKeepsItsOwnRecordAndChecksTheTags) {
    app::FolderWindow* w = openFolder();
    ASSERT_NE(w, nullptr);
    helpgen::HelpGenOptions stored = helpgen::storedHelpGenOptions(w->folder());
    // These tags and the smart build differ from what the dialog is given later, so a change that
    // leaks into the folder's options would show at the end.
    stored.tagList = "XBETA;";
    stored.smartBuild = true;
    helpgen::storeHelpGenOptions(w->folder(), stored);
    // The flag is reset after the set-up, so the last check sees only what the two dialog runs do.
    w->folder().setModified(false);
    select(w, {"Alpha"});

    // First use: the folder's tags and smart build; a bad tag keeps the
    // dialog open with the field selected; typed letters become capitals.
    ScriptedMessages script;
    // The first OK is refused over the tag and the second goes through, hence two messages from
    // one command.
    script.expect(msg::InvalidTag).expect(msg::RtfCreatedCopy, platform::ResultNo);
    // Both start as false, so the checks after the command also fail if the dialog did not open at
    // all.
    bool stayed = false, selected = false;
    whenModal([&](QWidget* dialog) {
        EXPECT_TRUE(control<QRadioButton>(dialog, RtfPrintDialog::kStandardFont)->isChecked());
        EXPECT_TRUE(control<QCheckBox>(dialog, RtfPrintDialog::kSmartBuild)->isChecked());
        auto* tags = control<QLineEdit>(dialog, RtfPrintDialog::kTagEdit);
        EXPECT_EQ(tags->text(), "XBETA;");
        tags->clear();
        QTest::keyClicks(tags, "beta;bad-tag");
        EXPECT_EQ(tags->text(), "BETA;BAD-TAG");
        clickOk(dialog);
        stayed = dialog->isVisible();
        // The whole text is selected, so the user can type a new list straight over the bad one.
        selected = tags->hasSelectedText() && tags->selectedText() == tags->text();
        // This list is accepted and comes back next time in a tidy form: "beta; print" becomes
        // "BETA;PRINT;", in capitals, without the space and with a closing semicolon.
        tags->setText("beta; print");
        control<QRadioButton>(dialog, RtfPrintDialog::kFolderFont)->setChecked(true);
        control<QCheckBox>(dialog, RtfPrintDialog::kSmartBuild)->setChecked(false);
        clickOk(dialog);
    });
    frame().runCommand(cmd::ExportNonHelpRtf);
    EXPECT_TRUE(stayed);
    EXPECT_TRUE(selected);
    EXPECT_NE(script.recorded().at(0).text.find("'BAD-TAG'"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(rtfFile()));

    // The window remembers its choices; the folder's options never change.
    whenModal([](QWidget* dialog) {
        EXPECT_EQ(control<QLineEdit>(dialog, RtfPrintDialog::kTagEdit)->text(), "BETA;PRINT;");
        EXPECT_TRUE(control<QRadioButton>(dialog, RtfPrintDialog::kFolderFont)->isChecked());
        EXPECT_FALSE(control<QCheckBox>(dialog, RtfPrintDialog::kSmartBuild)->isChecked());
        control<QPushButton>(dialog, 2)->click();
    });
    // With the first export's file gone, any file found after Cancel would be a new one.
    std::filesystem::remove(rtfFile());
    frame().runCommand(cmd::ExportNonHelpRtf);
    EXPECT_FALSE(std::filesystem::exists(rtfFile())) << "Cancel exports nothing";
    EXPECT_EQ(helpgen::storedHelpGenOptions(w->folder()), stored);
    EXPECT_FALSE(w->folder().modified());
}

TEST_F(RtfExport, OnlySpecialTopicsSelectedIsRefused) {
    app::FolderWindow* w = openFolder();
    ASSERT_NE(w, nullptr);
    select(w, {"~HelpAttributes"});
    ScriptedMessages script;
    script.expect(msg::NoHelpTopicsSelected);
    // The dialog is confirmed as usual; with the special topic left out, nothing remains to export
    // and the message says so.
    whenModal(clickOk);
    frame().runCommand(cmd::ExportNonHelpRtf);
    EXPECT_TRUE(script.allMet());
}

TEST_F(RtfExport, ShowTopicsWithNoHelpTopicSelectsThemAndSaysHowMany) {
    // In the first folder Beta and Delta lack a definition. The two topics whose names start with
    // a tilde lack one too but are not counted, so the result is 2. In the second folder every
    // ordinary topic is defined.
    const struct {
        std::vector<std::pair<std::string, std::string>> topics;
        int message;
        std::vector<std::string> selected;
    } cases[] = {
        {{{"~HelpAttributes", kAttributes},
          {"Alpha", "a"},
          {"Beta", "b"},
          {"Delta", "d"},
          {"Gamma", "g"},
          {"~~JumpFile Link to x", "x"}},
         msg::MissingHelpTopicsSelected,
         {"Beta", "Delta"}},
        {{{"~HelpAttributes", kAttributes}, {"Alpha", "a"}, {"Gamma", "g"}},
         msg::NoMissingHelpTopics,
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        // The second case opens another folder of the same name, so the frame of the first must be
        // gone.
        if (hasFrame())
            ASSERT_TRUE(closeFrame());
        app::FolderWindow* w = openFolder(c.topics);
        ASSERT_NE(w, nullptr);
        select(w, {"Alpha"});
        // Cancel leaves the selection as it was.
        whenModal([](QWidget* dialog) { control<QPushButton>(dialog, 2)->click(); });
        frame().runCommand(cmd::ShowNoHelpTopic);
        EXPECT_EQ(selectedNames(w), std::vector<std::string>{"Alpha"});

        ScriptedMessages script;
        script.expect(c.message);
        whenModal([](QWidget* dialog) {
            EXPECT_EQ(dialog->windowTitle(), "Show topics with no HelpTopic definitions");
            // The dialog only explains here, so the export's font, smart build and tag controls
            // are all disabled.
            for (int id : {RtfPrintDialog::kStandardFont, RtfPrintDialog::kFolderFont,
                           RtfPrintDialog::kSmartBuild, RtfPrintDialog::kTagEdit})
                EXPECT_FALSE(control<QWidget>(dialog, id)->isEnabled()) << id;
            clickOk(dialog);
        });
        frame().runCommand(cmd::ShowNoHelpTopic);
        ASSERT_TRUE(script.allMet());
        // The found topics replace the selection rather than add to it: Alpha drops out in both
        // cases, and in the second nothing is left selected.
        EXPECT_EQ(selectedNames(w), c.selected);
        if (!c.selected.empty())
            EXPECT_NE(script.recorded().at(0).text.find(std::to_string(c.selected.size()) +
                                                        " topics have been selected"),
                      std::string::npos);
    }
}

TEST_F(RtfExport, AStatementErrorOpensItsTopicAtTheError) {
    // The first parameter is valid and the second unknown, so the error lies inside the statement.
    // Its offset is 46: 21 characters for each of the first two lines with their line ends, then 4
    // spaces.
    const std::string attributes = "HelpTopic \"Alpha\" {\r\n    Keywords = \"a\",\r\n"
                                   "    NoSuchAttribute = \"x\"\r\n}\r\n";
    app::FolderWindow* w =
        openFolder({{"~HelpAttributes", attributes}, {"Alpha", "a"}, {"Beta", "b"}});
    ASSERT_NE(w, nullptr);
    const struct { int command; } cases[] = {{cmd::ShowNoHelpTopic}, {cmd::ExportNonHelpRtf}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        select(w, {"Alpha", "Beta"});
        // The first pass leaves the topic's editor active, so the folder window has to be
        // activated again for the second command.
        frame().mdiArea()->setActiveSubWindow(w);
        ScriptedMessages script;
        script.expect(msg::UnrecognizedParameter);
        whenModal(clickOk);
        frame().runCommand(c.command);
        ASSERT_TRUE(script.allMet());
        // The statement is refused before anything is written, so no partial file remains.
        EXPECT_FALSE(std::filesystem::exists(rtfFile()));
        // This is 1 on the second pass too: the editor that is already open is used again.
        ASSERT_EQ(topicEditors().size(), 1);
        app::TopicEditor* editor = topicEditors().front();
        EXPECT_EQ(editor->topicName(), "~HelpAttributes");
        EXPECT_EQ(frame().mdiArea()->activeSubWindow(), editor);
        // At the parameter the parser refused.
        EXPECT_EQ(editor->buffer().caret(), attributes.find("NoSuchAttribute"));
    }
}
