// The text file editor through its real widgets: reading and saving files,
// the keys its text control adds, program insertions and their undo, the
// Edit menu commands, and Find, Replace and Find Next across windows.
#include "app/editors/searchdialog.h"
#include "app/editors/textfileeditor.h"
#include "app/shell/qtmessagesink.h"
#include "appfixture.h"
#include "core/editing/itextbuffer.h"
#include "core/settings/preferencefile.h"
#include "resources/commandids.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDialog>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace topicraft::testing {
namespace {

// Each test calls startFrame() before open(), because files are opened and commands are sent
// through the frame. Tests that leave typed text behind clear the modified flag at the end, since
// closing a changed editor raises the save question.
class TextEditor : public AppFixture {
protected:
    // Gives null when the frame refuses the file, as for one that is too large, so focus is set
    // behind a check and callers assert the result before using it.
    app::TextFileEditor* open(std::string_view name, std::string_view bytes) {
        auto* editor = frame().openTextEditor(file(name, bytes));
        if (editor)
            editor->editor()->setFocus();
        return editor;
    }
    // Reads the text from the buffer, where a line break is the two characters CR LF. Offsets used
    // with the buffer count both of them.
    static std::string text(app::TextFileEditor* e) { return e->buffer().text(); }
    // Qt's selectedText() gives a line break as the single character U+2029, so results of this
    // helper are not comparable byte for byte with those of text().
    static std::string selected(app::TextFileEditor* e) {
        return e->editor()->textCursor().selectedText().toStdString();
    }
    // Runs a command as the menu or its key would.
    void run(int id) { frame().runCommand(id); }
};

// Each case is a full cycle: write a preference file, start a frame, open an editor, compare its
// font, close the frame. The third case has a weight of 5000, for which the font cannot be created
// as asked.
TEST_F(TextEditor, TheGeneralDesktopOptionsGiveFontAndTabStops) {
    const struct {
        const char* face;
        int pointSize;
        int tabSize;
        std::int16_t weight;
        bool italic;
        bool creatable;
    } cases[] = {
        {"DejaVu Sans Mono", 14, 4, 400, false, true},
        {"DejaVu Serif", 9, 16, 700, true, true},
        // Damaged bytes: message 133, then the face and size alone.
        {"DejaVu Sans", 12, 2, 5000, true, false},
    };
    for (const auto& c : cases) {
        settings::Preferences prefs;
        prefs.general.editorFont.faceName = c.face;
        prefs.general.editorFont.weight = c.weight;
        prefs.general.editorFont.italic = c.italic ? 1 : 0;
        prefs.general.editorFontPointSize = static_cast<std::uint16_t>(c.pointSize);
        prefs.general.editorTabSize = static_cast<std::uint16_t>(c.tabSize);
        // The file has to be on disk before startFrame(), as the new frame takes its editor font
        // and tab size from there.
        ASSERT_TRUE(settings::PreferenceFile::save(configDir() / "TOPICRFT.PRF", prefs));
        startFrame();
        ScriptedMessages script;
        if (!c.creatable)
            script.expect(msg::CantCreateEditorFont);
        auto* editor = open("font.txt", "a\tb");
        ASSERT_TRUE(editor);
        const QFont font = editor->editor()->font();
        EXPECT_EQ(font.family().toStdString(), c.face);
        EXPECT_EQ(font.pointSize(), c.pointSize) << c.face;
        // The damaged case asks for italic but must come out upright, because its fallback keeps
        // nothing but face and size.
        EXPECT_EQ(font.italic(), c.italic && c.creatable) << c.face;
        // Bold is expected for the weight 700 alone. The 5000 of the damaged case must not carry
        // over as a very heavy font.
        EXPECT_EQ(font.bold(), c.weight == 700) << c.face;
        // A tab stop is as many average character widths as the tab size says, so a size of 4
        // gives four widths of the font actually in use. The font is read back from the editor for
        // this reason.
        EXPECT_DOUBLE_EQ(editor->editor()->tabStopDistance(),
                         QFontMetricsF(font).averageCharWidth() * c.tabSize)
            << c.face;
        if (!c.creatable)
            EXPECT_EQ(script.recorded().at(0).text,
                      "Error occurred when creating desired font for text file editor. Will "
                      "use default font.");
        // The frame must be gone before the next pass saves other preferences and starts a new
        // one.
        EXPECT_TRUE(closeFrame());
    }
}

// 32766 bytes is the largest size that opens, and one byte more is refused with a message. A
// Ctrl+Z byte (0x1A) ends the text, and what follows it is not shown.
TEST_F(TextEditor, FilesOpenBelowTheLimitAndEndAtCtrlZ) {
    startFrame();
    // The literal with \x1a is split in two because a hex escape takes in every hex digit that
    // follows. Joined up, the a and f of "after" would become part of the escape.
    struct {
        std::string bytes;
        int message; // 0: opens
        std::string shown;
    } cases[] = {
        {std::string(32766, 'x'), 0, std::string(32766, 'x')},
        {std::string(32767, 'x'), msg::FileTooLarge, {}},
        {"before\r\nline\x1a"
         "after",
         0, "before\r\nline"},
        {"", 0, ""},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(n);
        ScriptedMessages script;
        if (c.message)
            script.expect(c.message);
        // The counter gives each case its own file name, f0.txt to f3.txt. It goes up here, after
        // the trace above has taken the number of the current case.
        auto* editor = open("f" + std::to_string(n++) + ".txt", c.bytes);
        EXPECT_EQ(editor != nullptr, c.message == 0);
        if (editor) {
            EXPECT_EQ(text(editor), c.shown);
            // Cutting the text at Ctrl+Z while reading does not count as a change by the user.
            EXPECT_FALSE(editor->modified());
        }
    }
    // Three of the four cases open, and the refused file must not leave an empty window behind.
    EXPECT_EQ(frame().documentWindows().size(), 3);
}

TEST_F(TextEditor, SavingKeepsThePreviousVersionAsBak) {
    startFrame();
    auto* editor = open("notes.txt", "first\r\n");
    ASSERT_TRUE(editor);
    // A file opens with the caret at its start, so without this move the typing would go before
    // "first".
    editor->editor()->moveCursor(QTextCursor::End);
    QTest::keyClicks(editor->editor(), "second");
    ASSERT_TRUE(editor->save());
    EXPECT_EQ(readFileBytes(m_files.path() / "notes.txt"), "first\r\nsecond");
    EXPECT_EQ(readFileBytes(m_files.path() / "notes.BAK"), "first\r\n");
    // Return must reach the file as CR LF, as the bytes compared below show.
    QTest::keyClick(editor->editor(), Qt::Key_Return);
    QTest::keyClicks(editor->editor(), "third");
    run(cmd::SaveFile); // Ctrl+S
    EXPECT_FALSE(editor->modified());
    EXPECT_EQ(readFileBytes(m_files.path() / "notes.txt"), "first\r\nsecond\r\nthird");
    // There is a single backup. The second save replaces it, so it now holds the text of the first
    // save and the original "first" is gone.
    EXPECT_EQ(readFileBytes(m_files.path() / "notes.BAK"), "first\r\nsecond");
}

TEST_F(TextEditor, SaveAsAsksBeforeReplacingAndCloseAsksToSave) {
    startFrame();
    auto* editor = frame().newTextEditor();
    ASSERT_TRUE(editor);
    // The [*] is Qt's placeholder for the modified mark. windowTitle() returns it as it was set,
    // whether or not the mark is shown.
    EXPECT_EQ(editor->windowTitle().toStdString(), "(Untitled Text File)[*]");
    QTest::keyClicks(editor->editor(), "draft");
    // The target must exist already, or saveAs() would have nothing to ask about.
    const auto target = file("target.txt", "old");
    {
        ScriptedMessages script;
        // No leaves everything as it was: saveAs() reports false, the editor stays untitled and
        // the old bytes stay on disk.
        script.expect(msg::ReplaceCurrentFile, platform::ResultNo);
        EXPECT_FALSE(editor->saveAs(target));
        EXPECT_TRUE(editor->untitled());
        EXPECT_EQ(readFileBytes(target), "old");
    }
    {
        ScriptedMessages script;
        script.expect(msg::ReplaceCurrentFile, platform::ResultYes);
        EXPECT_TRUE(editor->saveAs(target));
        EXPECT_EQ(readFileBytes(target), "draft");
        EXPECT_EQ(readFileBytes(m_files.path() / "target.BAK"), "old");
        EXPECT_EQ(editor->windowTitle().toStdString(), "target.txt[*]");
    }
    // Makes the editor modified again after the successful save, so that closing has a reason to
    // ask.
    QTest::keyClicks(editor->editor(), "!");
    {
        ScriptedMessages script;
        // Cancel stops the close and keeps the window. The No that follows closes it and drops the
        // "!", so the file still reads "draft" at the end.
        script.expect(msg::FileChangedSave, platform::ResultCancel);
        EXPECT_FALSE(editor->close());
        EXPECT_EQ(frame().documentWindows().size(), 1);
        script.expect(msg::FileChangedSave, platform::ResultNo);
        EXPECT_TRUE(editor->close());
    }
    QApplication::processEvents();
    EXPECT_TRUE(frame().documentWindows().isEmpty());
    EXPECT_EQ(readFileBytes(target), "draft");
}

// Reloading in the browser and copying a link depend on the extension HTM in either case. The
// longer extension html does not count.
TEST_F(TextEditor, HtmlCommandsOnlyForHtmPages) {
    startFrame();
    struct {
        const char* name;
        bool enabled;
    } cases[] = {{"page.htm", true}, {"PAGE.HTM", true}, {"page.html", false}, {"a.txt", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(open(c.name, "<p>"));
        EXPECT_EQ(frame().commandState(cmd::ReloadHtmlInBrowser).enabled, c.enabled);
        EXPECT_EQ(frame().commandState(cmd::CopyHtmlLink).enabled, c.enabled);
    }
    // The loop ends with a.txt as the current document, so page.htm is opened again to give the
    // link command a page to work on.
    frame().openTextEditor(m_files.path() / "page.htm");
    run(cmd::CopyHtmlLink);
    // The link holds the bare file name without its directory.
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(),
              "<A HREF=\"page.htm\">Type your linking text to page.htm here</A>");
}

TEST_F(TextEditor, TypingAtTheLimitIsRefusedWithMessage92) {
    startFrame();
    // 32765 characters leave room for exactly one more: the "y" brings the text to 32766, and the
    // "z" after it is refused.
    auto* editor = open("big.txt", std::string(32765, 'x'));
    ASSERT_TRUE(editor);
    editor->editor()->moveCursor(QTextCursor::End);
    QTest::keyClicks(editor->editor(), "y");
    EXPECT_EQ(editor->buffer().length(), 32766u);
    {
        ScriptedMessages script;
        script.expect(msg::TextTooLarge);
        QTest::keyClicks(editor->editor(), "z");
        // A paste goes through the same limit as a typed key. It brings one message of its own and
        // inserts nothing of the clipboard text.
        script.expect(msg::TextTooLarge);
        QApplication::clipboard()->setText(QStringLiteral("pasted"));
        QTest::keyClick(editor->editor(), Qt::Key_Insert, Qt::ShiftModifier);
    }
    EXPECT_EQ(editor->buffer().length(), 32766u);
    // Offset 32764 is the last of the original characters and 32765 the typed one, so "xy" shows
    // that neither refused input got in.
    EXPECT_EQ(text(editor).substr(32764), "xy");
    // Takes back the modified flag so that closing the editor does not bring up the save question.
    editor->setModified(false);
}

TEST_F(TextEditor, EnterIndentsAndCtrlYDeletesTheLine) {
    startFrame();
    auto* editor = open("indent.txt", "");
    ASSERT_TRUE(editor);
    // The command is a toggle, and the check that follows relies on auto-indent being off when the
    // test starts.
    run(cmd::AutoIndent);
    EXPECT_TRUE(editor->autoIndent());
    QTest::keyClicks(editor->editor(), "\t  one");
    QTest::keyClick(editor->editor(), Qt::Key_Return);
    QTest::keyClicks(editor->editor(), "two");
    // The new line takes over the leading white space of the line above, a tab and two spaces,
    // before "two" is typed.
    EXPECT_EQ(text(editor), "\t  one\r\n\t  two");
    // At the start of a line Enter adds nothing.
    editor->editor()->moveCursor(QTextCursor::StartOfLine);
    QTest::keyClick(editor->editor(), Qt::Key_Return);
    EXPECT_EQ(text(editor), "\t  one\r\n\r\n\t  two");

    // The last line takes the line break before it along.
    QTest::keyClick(editor->editor(), Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(text(editor), "\t  one\r\n");
    // The caret stands at the end of what is left: one tab, two spaces, three letters and the two
    // characters of the line break make 8.
    EXPECT_EQ(editor->buffer().caret(), 8u);
    QTest::keyClick(editor->editor(), Qt::Key_Up);
    // Ctrl+F10 deletes a line as Ctrl+Y does. The first line has a line break of its own, which
    // goes with it, so nothing remains.
    QTest::keyClick(editor->editor(), Qt::Key_F10, Qt::ControlModifier);
    EXPECT_EQ(text(editor), "");
    editor->setModified(false);
    // The next editor opens with the last toggle's setting.
    EXPECT_TRUE(open("next.txt", "")->autoIndent());
}

// Undo after a program insertion exchanges the text before and after it, so a second Undo brings
// the insertion back. Typed text goes back to the control's own undo.
TEST_F(TextEditor, UndoSwapsAProgramInsertionBackAndForth) {
    startFrame();
    auto* editor = open("date.txt", "Today: ");
    ASSERT_TRUE(editor);
    editor->editor()->moveCursor(QTextCursor::End);
    run(cmd::InsertDate); // F4
    const std::string dated = text(editor);
    // "Today: " has 7 characters, so a longer text means that a date was added. Its wording is
    // left open because it changes from day to day.
    ASSERT_GT(dated.size(), 7u);
    EXPECT_EQ(dated.back(), ' ');
    QTest::keyClick(editor->editor(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(text(editor), "Today: ");
    run(cmd::Undo);
    EXPECT_EQ(text(editor), dated);

    // Upper case of the selection, undone; typing afterwards hands Undo
    // back to the control's own.
    editor->buffer().setSelection(0, 5);
    run(cmd::UpperCase);
    EXPECT_EQ(text(editor).substr(0, 7), "TODAY: ");
    run(cmd::Undo);
    EXPECT_EQ(text(editor), dated);
    editor->editor()->moveCursor(QTextCursor::End);
    QTest::keyClicks(editor->editor(), "!");
    QTest::keyClick(editor->editor(), Qt::Key_Z, Qt::ControlModifier);
    // Just the typed "!" is taken back. The upper case must not return, as it would if Undo were
    // still swapping.
    EXPECT_EQ(text(editor), dated);
    editor->setModified(false);
}

TEST_F(TextEditor, WordWrapKeepsTextSelectionAndModifiedFlag) {
    startFrame();
    auto* editor = open("wrap.txt", "some text here");
    ASSERT_TRUE(editor);
    // The caret is at the start of the newly opened file, so the X comes first. It also sets the
    // modified flag that has to survive the switch.
    QTest::keyClicks(editor->editor(), "X");
    editor->buffer().setSelection(2, 6);
    run(cmd::WordWrap); // Ctrl+W
    EXPECT_TRUE(editor->wordWrap());
    EXPECT_TRUE(frame().commandState(cmd::WordWrap).checked);
    EXPECT_EQ(text(editor), "Xsome text here");
    // The selection is set before the switch and compared by offset afterwards, because changing
    // the wrapping must not move it.
    EXPECT_EQ(editor->buffer().selectionStart(), 2u);
    EXPECT_EQ(editor->buffer().selectionEnd(), 6u);
    EXPECT_TRUE(editor->modified());
    // As with auto-indent, an editor opened later starts with the setting last chosen.
    EXPECT_TRUE(open("other.txt", "")->wordWrap());
    editor->setModified(false);
}

// Counting takes "don't" as one word, and the space counts as a character: 5 + 1 + 4 = 10.
// Converting joins lines with a space and keeps blank lines as the bounds of paragraphs.
TEST_F(TextEditor, WordCountAndParagraphConversion) {
    startFrame();
    auto* editor = open("words.txt", "don't stop");
    ASSERT_TRUE(editor);
    {
        ScriptedMessages script;
        script.expect(msg::WordCounts);
        run(cmd::WordCount);
        ASSERT_EQ(script.recorded().size(), 1u);
        EXPECT_EQ(script.recorded()[0].text,
                  "Total number of words = 2\r\nTotal size in characters = 10");
    }
    auto* lines = open("lines.txt", "a\r\nb\r\n\r\nc");
    ASSERT_TRUE(lines);
    lines->editor()->selectAll();
    {
        ScriptedMessages script;
        // Without word wrap the command asks first, and No leaves the text alone. The second
        // answer is added to the same script just before the second run.
        script.expect(msg::NotWordWrapped, platform::ResultNo);
        run(cmd::ConvertIntoParagraph); // F7
        EXPECT_EQ(text(lines), "a\r\nb\r\n\r\nc");
        script.expect(msg::NotWordWrapped, platform::ResultYes);
        run(cmd::ConvertIntoParagraph);
    }
    EXPECT_EQ(text(lines), "a b\r\n\r\nc");
    // The converted text stays selected, so a following command can work on it. Each U+2029 stands
    // for one line break.
    EXPECT_EQ(selected(lines), "a b\u2029\u2029c");
    run(cmd::Undo);
    EXPECT_EQ(text(lines), "a\r\nb\r\n\r\nc");
    lines->editor()->selectAll();
    run(cmd::WordWrap);
    // Offsets 0 to 4 cover "a", CR LF and "b". Converting this part gives the same text as before,
    // since the blank line and "c" needed no change.
    lines->buffer().setSelection(0, 4);
    run(cmd::ConvertIntoParagraph); // word-wrapped: no question
    EXPECT_EQ(text(lines), "a b\r\n\r\nc");
    lines->setModified(false);
}

// Fills the Find or Replace dialog that opens next and confirms it.
void answerSearchDialog(const char* search, bool caseSensitive, const char* replace = nullptr,
                        bool all = false, bool prompt = false, QString* dialogId = nullptr) {
    // The callback runs later, when the dialog opens, so this must come before the command that
    // opens it. It captures by value because this function has returned by then, while dialogId
    // must point to something that is still alive.
    whenModal([=](QWidget* w) {
        auto* dialog = static_cast<QDialog*>(w);
        if (dialogId)
            *dialogId = dialog->objectName();
        // The dialogs' controls are found by number as object name: 4089 is the text to find and
        // 4088 the case check box.
        dialog->findChild<QLineEdit*>(QStringLiteral("4089"))->setText(QString::fromUtf8(search));
        dialog->findChild<QCheckBox*>(QStringLiteral("4088"))->setChecked(caseSensitive);
        // The Find dialog has no replacement controls, so they are looked up only when a
        // replacement is given. Looking them up there would give null pointers.
        if (replace) {
            dialog->findChild<QLineEdit*>(QStringLiteral("4087"))
                ->setText(QString::fromUtf8(replace));
            dialog->findChild<QCheckBox*>(QStringLiteral("4086"))->setChecked(all);
            dialog->findChild<QCheckBox*>(QStringLiteral("4085"))->setChecked(prompt);
        }
        dialog->accept();
    });
}

// The matches are at offsets 3 ("ABC") and 10 ("abc"). Two searches reach both, and a third
// reports failure instead of going round to the first.
TEST_F(TextEditor, FindIgnoresCaseAndDoesNotWrap) {
    startFrame();
    auto* editor = open("find.txt", "xx ABC yy abc");
    ASSERT_TRUE(editor);
    QString id;
    answerSearchDialog("abc", false, nullptr, false, false, &id);
    run(cmd::Find); // Ctrl+F
    EXPECT_EQ(id.toStdString(), "32528");
    EXPECT_EQ(selected(editor), "ABC");
    run(cmd::FindNext); // F3
    EXPECT_EQ(editor->buffer().selectionStart(), 10u);
    {
        ScriptedMessages script;
        script.expect(msg::TextNotFound);
        run(cmd::FindNext);
        EXPECT_EQ(script.recorded().at(0).text, "'abc' not found!");
    }
    // Searching goes forward from the selection, so it is put back to the start for the second
    // part.
    editor->buffer().setSelection(0, 0);
    answerSearchDialog("abc", true);
    run(cmd::Find);
    // With case respected, "ABC" at offset 3 is passed over and the match at 10 is selected.
    EXPECT_EQ(editor->buffer().selectionStart(), 10u);
}

TEST_F(TextEditor, ReplaceWithoutPromptNeverStartsSilentlyInAnotherWindow) {
    startFrame();
    auto* first = open("one.txt", "a-a-a");
    ASSERT_TRUE(first);
    // Replaces every occurrence without asking, which is the setting that would be dangerous to
    // repeat unseen in another window.
    answerSearchDialog("a", false, "b", true, false);
    run(cmd::Replace);
    EXPECT_EQ(text(first), "b-b-b");

    auto* second = open("two.txt", "a-a");
    ASSERT_TRUE(second);
    QString id;
    whenModal([&](QWidget* w) {
        id = w->objectName();
        static_cast<QDialog*>(w)->reject();
    });
    // Find Next repeats the last search, here a Replace. In a window where it has not run yet, the
    // Replace dialog (32529) must open first, and rejecting it leaves the text as it is.
    run(cmd::FindNext);
    EXPECT_EQ(id.toStdString(), "32529");
    EXPECT_EQ(text(second), "a-a");

    // With prompting, each occurrence is asked about.
    answerSearchDialog("a", false, "c", true, true);
    ScriptedMessages script;
    // Yes changes the first "a" and No passes over the second. The search then finds no more and
    // says so, giving "c-a".
    script.expect(msg::ReplaceOccurrence, platform::ResultYes)
        .expect(msg::ReplaceOccurrence, platform::ResultNo)
        .expect(msg::TextNotFound);
    run(cmd::Replace);
    EXPECT_EQ(text(second), "c-a");
    first->setModified(false);
    second->setModified(false);
}

TEST_F(TextEditor, TheReplaceQuestionOpensJustBelowTheLineItAsksAbout) {
    auto& f = startFrame();
    // A window of known, normal size gives the editor real geometry before positions are compared.
    f.showNormal();
    f.resize(800, 600);
    QApplication::processEvents();
    auto* editor = open("replace.txt", "one\r\ntwo\r\nthe target here\r\nfour\r\nfive\r\nsix");
    ASSERT_TRUE(editor);
    QApplication::processEvents();
    // The boxes themselves, not a script, so that they are placed.
    app::QtMessageSink boxes([&f] { return &f; }, [](std::string_view) {});
    // The sink set below is a local object, so the previous one is kept and put back before the
    // test ends.
    platform::IMessageSink* previous = messages().sink();
    messages().setSink(&boxes);

    QRect line, box;
    // Two dialogs follow each other within one command. The handler for the question is registered
    // from inside the first, after accept(), so that it meets the box that opens next.
    whenModal([&](QWidget* w) {
        auto* dialog = static_cast<QDialog*>(w);
        dialog->findChild<QLineEdit*>(QStringLiteral("4089"))->setText(QStringLiteral("target"));
        dialog->findChild<QLineEdit*>(QStringLiteral("4087"))->setText(QStringLiteral("goal"));
        dialog->findChild<QCheckBox*>(QStringLiteral("4085"))->setChecked(true);
        dialog->accept();
        whenModal([&](QWidget* question) {
            QPlainTextEdit* text = editor->editor();
            const QRect caret = text->cursorRect();
            // cursorRect() is relative to the viewport, while the frame geometry of the box is in
            // screen coordinates, so both corners are converted before comparing.
            line = QRect(text->viewport()->mapToGlobal(caret.topLeft()),
                         text->viewport()->mapToGlobal(caret.bottomRight()));
            box = question->frameGeometry();
            // The button named 6 agrees to the replacement, as the changed text below confirms.
            question->findChild<QPushButton*>(QStringLiteral("6"))->click();
        });
    });
    run(cmd::Replace);
    messages().setSink(previous);
    EXPECT_EQ(text(editor), "one\r\ntwo\r\nthe goal here\r\nfour\r\nfive\r\nsix");
    // The rectangle is still null if the question never opened. The checks after it would then
    // compare nothing real.
    ASSERT_FALSE(line.isNull());
    // The band runs across the screen at the height of the line, so the box may not cover the line
    // even beside the match.
    EXPECT_FALSE(box.intersects(QRect(0, line.top(), 100000, line.height())));
    EXPECT_GT(box.top(), line.bottom());
    // Together with the check above, this places the top of the box 1 to 10 pixels below the line.
    EXPECT_LE(box.top(), line.bottom() + 10);
    editor->setModified(false);
}

TEST_F(TextEditor, TheLastSearchIsOfferedAfterARestart) {
    startFrame();
    ASSERT_TRUE(open("first.txt", "nothing to find"));
    answerSearchDialog("Café", true, "Thé", true, true);
    {
        ScriptedMessages script;
        // The text does not hold "Café", so the run ends with this message, and the search must be
        // kept all the same.
        script.expect(msg::TextNotFound);
        run(cmd::Replace);
    }
    ASSERT_TRUE(closeFrame());
    // Kept in the preference file as the file's other texts are: ANSI bytes.
    const std::string prf = readFileBytes(configDir() / "TOPICRFT.PRF");
    // Makes sure the file is long enough for the offsets below, as substr() throws when it starts
    // past the end.
    ASSERT_GE(prf.size(), std::size_t{settings::PreferenceFile::kHeaderSize});
    const std::size_t record = 2 + 400; // the version word, then the block's search record
    // The explicit length of 5 takes in the closing zero byte. The é is the single byte E9 here,
    // not the two bytes of UTF-8.
    EXPECT_EQ(prf.substr(record, 5), std::string("Caf\xE9\0", 5));
    EXPECT_EQ(prf.substr(record + editing::SearchRecord::kReplaceTextOffset, 4),
              std::string("Th\xE9\0", 4));

    startFrame();
    ASSERT_TRUE(open("second.txt", "Café"));
    struct Shown {
        QString search, replace;
        bool caseSensitive = false, all = false, prompt = false;
    } find, replace;
    // Reads what the next dialog offers and rejects it, so that looking does not change the kept
    // search. The structure passed in must live until the command has returned.
    auto readDialog = [](Shown& shown) {
        whenModal([&shown](QWidget* w) {
            shown.search = w->findChild<QLineEdit*>(QStringLiteral("4089"))->text();
            shown.caseSensitive = w->findChild<QCheckBox*>(QStringLiteral("4088"))->isChecked();
            // Find has no control 4087, so for that dialog the replacement fields keep their
            // defaults.
            if (auto* with = w->findChild<QLineEdit*>(QStringLiteral("4087"))) {
                shown.replace = with->text();
                shown.all = w->findChild<QCheckBox*>(QStringLiteral("4086"))->isChecked();
                shown.prompt = w->findChild<QCheckBox*>(QStringLiteral("4085"))->isChecked();
            }
            static_cast<QDialog*>(w)->reject();
        });
    };
    readDialog(find);
    run(cmd::Find);
    EXPECT_EQ(find.search, QStringLiteral("Café"));
    EXPECT_TRUE(find.caseSensitive);
    readDialog(replace);
    run(cmd::Replace);
    EXPECT_EQ(replace.replace, QStringLiteral("Thé"));
    EXPECT_TRUE(replace.all && replace.prompt);
}

} // namespace
} // namespace topicraft::testing
