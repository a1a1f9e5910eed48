// The folder options dialog on real widgets: what it shows of a header, what
// OK stores and Cancel does not, the refused values keeping it open with the
// focus on them, the font dialog, and the whole command applying the
// options to the folder's open editors.
#include "app/folder/folderoptionsdialog.h"
#include "app/options/fontchooser.h"
#include "appfixture.h"
#include "dialogcontrols.h"
#include "core/folder/folder.h"
#include "core/folder/itopiceditor.h"
#include "core/folder/topicoperations.h"

#include <QCheckBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace topicraft::testing {
namespace {

using folder::FolderHeader;

// Makes a header with tab size 6 and the given offset and value pairs. The pairs are set after the
// tab size, so a pair for that word would win.
FolderHeader header(std::initializer_list<std::pair<int, std::uint16_t>> words,
                    const char* title = "Notes") {
    FolderHeader h;
    h.setWord(FolderHeader::TabSize, 6);
    for (auto [offset, value] : words)
        h.setWord(offset, value);
    h.setFixedString(FolderHeader::WindowTitle, FolderHeader::kWindowTitleSize, title);
    return h;
}

// At the box's left, where its indicator and text are, however wide the layout.
void clickBox(QAbstractButton* box) {
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
}

void clickOk(QWidget* dialog) {
    // In these dialogs button 1 is OK and button 2 is Cancel; the controls carry their ids as
    // object names.
    QTest::mouseClick(control<QPushButton>(dialog, 1), Qt::LeftButton);
}

class FolderOptionsDialogTest : public AppFixture {};

TEST_F(FolderOptionsDialogTest, ShowsTheHeadersOptions) {
    // Each case turns on one of the radios 102, 105 and 107 and one of 108, 109 and 110. An id
    // that is not listed must be off, so the loops below also catch a box that is on by mistake.
    struct {
        const char* what;
        FolderHeader header;
        std::vector<int> checked; // radios and check boxes that are on
    } cases[] = {
        {"defaults", header({}), {107, 108}},
        {"last position, date, long date",
         header({{FolderHeader::OpenAtLastPosition, 1},
                 {FolderHeader::OptionBits, FolderHeader::PrefixDateBit},
                 {FolderHeader::LongDate, 1}}),
         {102, 109, 112}},
        {"on top, date and time, the three checks",
         header({{FolderHeader::OpenOnTop, 1},
                 {FolderHeader::PrefixDateTime, 1},
                 {FolderHeader::RestoreDesktop, 1},
                 {FolderHeader::NoEditorOnAdd, 1},
                 {FolderHeader::OptionBits, FolderHeader::NoBackupBit}}),
         {105, 110, 106, 111, 113}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        app::FolderOptionsDialog dialog(c.header, false, {}, {});
        EXPECT_EQ(control<QLineEdit>(&dialog, 101)->text(), "Notes");
        EXPECT_EQ(control<QLineEdit>(&dialog, 101)->maxLength(), 40);
        EXPECT_EQ(control<QLineEdit>(&dialog, 104)->text(), "6");
        // Radios and check boxes are looked up in separate loops because control() finds by type
        // as well as by id.
        for (int id : {102, 105, 107, 108, 109, 110}) {
            const bool on = std::find(c.checked.begin(), c.checked.end(), id) != c.checked.end();
            EXPECT_EQ(control<QRadioButton>(&dialog, id)->isChecked(), on) << id;
        }
        for (int id : {106, 111, 112, 113}) {
            const bool on = std::find(c.checked.begin(), c.checked.end(), id) != c.checked.end();
            EXPECT_EQ(control<QCheckBox>(&dialog, id)->isChecked(), on) << id;
        }
    }
}

TEST_F(FolderOptionsDialogTest, OkStoresTheControlsAndCancelNothing) {
    for (bool ok : {true, false}) {
        SCOPED_TRACE(ok);
        const FolderHeader before = header({});
        app::FolderOptionsDialog dialog(before, false, {}, {});
        // Typed keys and the focus need an active window.
        showActive(&dialog);
        auto* title = control<QLineEdit>(&dialog, 101);
        // The blanks around the title are to be trimmed, and the two UTF-8 bytes of the accented
        // letter are to be stored as the single byte E9.
        title->setText(QString::fromUtf8("  Caf\xC3\xA9 "));
        auto* tab = control<QLineEdit>(&dialog, 104);
        // Selecting the 6 that is shown lets the typed 12 replace it instead of being added to it.
        tab->selectAll();
        QTest::keyClicks(tab, "12");
        for (int id : {105, 110})
            clickBox(control<QRadioButton>(&dialog, id));
        for (int id : {106, 111, 112, 113})
            clickBox(control<QCheckBox>(&dialog, id));
        QTest::mouseClick(control<QPushButton>(&dialog, ok ? 1 : 2), Qt::LeftButton);
        EXPECT_FALSE(dialog.isVisible());
        const FolderHeader& h = dialog.header();
        if (!ok) {
            // Every control was changed above, yet after Cancel the header must equal the one
            // passed in.
            EXPECT_EQ(h, before);
            continue;
        }
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(h.title(), "Caf\xE9");
        EXPECT_EQ(h.word(FolderHeader::TabSize), 12);
        EXPECT_EQ(h.word(FolderHeader::OpenOnTop), 1);
        EXPECT_EQ(h.word(FolderHeader::OpenAtLastPosition), 0);
        EXPECT_EQ(h.word(FolderHeader::PrefixDateTime), 1);
        EXPECT_EQ(h.word(FolderHeader::LongDate), 1);
        EXPECT_EQ(h.restoreDesktop(), 1);
        EXPECT_EQ(h.word(FolderHeader::NoEditorOnAdd), 1);
        EXPECT_TRUE(h.noBackup());
    }
}

TEST_F(FolderOptionsDialogTest, ARefusedValueKeepsTheDialogOpenWithTheFocusOnIt) {
    // Tab sizes 1 and 17 and an empty field are refused. The last case has a good tab size, so
    // only the arrow in its title, which has no ANSI character, can be the cause.
    struct {
        const char* title;
        const char* tab;
        int message;
        int focused;
    } cases[] = {
        {"Notes", "1", msg::InvalidTabSize, 104},
        {"Notes", "17", msg::InvalidTabSize, 104},
        {"Notes", "", msg::InvalidTabSize, 104},
        {"Notes \xE2\x86\x92", "8", msg::FolderTitleNotAnsi, 101},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tab);
        app::FolderOptionsDialog dialog(header({}), false, {}, {});
        showActive(&dialog);
        control<QLineEdit>(&dialog, 101)->setText(QString::fromUtf8(c.title));
        control<QLineEdit>(&dialog, 104)->setText(QString::fromUtf8(c.tab));
        // The focus starts on a third control, so finding it on the refused field proves that the
        // dialog moved it there.
        control<QPushButton>(&dialog, 103)->setFocus();
        ScriptedMessages script;
        script.expect(c.message);
        clickOk(&dialog);
        EXPECT_TRUE(dialog.isVisible());
        auto* field = control<QLineEdit>(&dialog, c.focused);
        EXPECT_TRUE(field->hasFocus());
        // The whole field is selected, ready to be typed over. For the empty tab size both sides
        // are empty.
        EXPECT_EQ(field->selectedText(), field->text());
        EXPECT_EQ(dialog.header(), header({}));
        dialog.reject();
    }
}

TEST_F(FolderOptionsDialogTest, AnUntitledFolderShowsUntitledAndStoresNoTitle) {
    // The flag true marks the folder as untitled. The word "Untitled" is only shown: the field is
    // disabled, and OK must leave the stored title empty.
    app::FolderOptionsDialog dialog(header({}, ""), true, {}, {});
    showActive(&dialog);
    auto* title = control<QLineEdit>(&dialog, 101);
    EXPECT_EQ(title->text(), "Untitled");
    EXPECT_FALSE(title->isEnabled());
    EXPECT_TRUE(control<QLineEdit>(&dialog, 104)->hasFocus());
    clickOk(&dialog);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.header().title(), "");
}

TEST_F(FolderOptionsDialogTest, RestoreTurnedOnUnderNoRestoreFolderSaysSoAndCloses) {
    // The third argument holds the no-restore flag and the path of the configuration file, which
    // the message must quote in brackets.
    app::FolderOptionsDialog dialog(header({}), false, {true, "/cfg/TOPICRFT.INI"}, {});
    showActive(&dialog);
    // The header starts with restore off, so this click turns it on, which is what brings up the
    // message.
    clickBox(control<QCheckBox>(&dialog, 106));
    ScriptedMessages script;
    script.expect(msg::NoRestoreFolderFlag);
    clickOk(&dialog);
    // The message only informs: unlike a refused value it does not keep the dialog open.
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_NE(script.recorded().at(0).text.find("(/cfg/TOPICRFT.INI)"), std::string::npos);
}

TEST_F(FolderOptionsDialogTest, HelpOpensItsContext) {
    int asked = 0;
    app::FolderOptionsDialog dialog(header({}), false, {}, [&](int context) { asked = context; });
    showActive(&dialog);
    QTest::mouseClick(control<QPushButton>(&dialog, 998), Qt::LeftButton);
    EXPECT_EQ(asked, 309);
    EXPECT_TRUE(dialog.isVisible());
}

// Records what the command applies to an open editor.
struct Editor : folder::ITopicEditor {
    // One text for each call, in the order they come, such as "font <face> 13" and then "tab 3",
    // so a single comparison checks values and order.
    std::vector<std::string> calls;
    bool isModified() const override { return false; }
    bool storeText() override { return true; }
    bool agreeToClose() override { return true; }
    void close() override {}
    void applyTopicFont(const settings::LogFont& font, int points) override {
        calls.push_back("font " + font.faceName + " " + std::to_string(points));
    }
    void applyTabSize(int tab) override { calls.push_back("tab " + std::to_string(tab)); }
    void placeAnew() override { calls.push_back("place"); }
};

TEST_F(FolderOptionsDialogTest, TheCommandAppliesAChosenFontAndTabSizeToOpenEditors) {
    ASSERT_FALSE(QFontDatabase::families().isEmpty());
    const QString family = QFontDatabase::families().front();
    // The family that Qt really resolves may differ from the name asked for, so the expected face
    // is taken from QFontInfo and cut to 31 characters.
    const std::string face = QFontInfo(QFont(family)).family().left(31).toStdString();
    TempDir dir;
    std::filesystem::create_directory(dir / "scratch");
    for (bool ok : {false, true}) {
        SCOPED_TRACE(ok);
        folder::Folder f(dir / "scratch");
        folder::NameRegistry<folder::ITopicEditor> editors;
        f.setEditorRegistry(&editors);
        f.header().setWord(FolderHeader::TabSize, 8);
        Editor editor;
        folder::QzAssociation* topic = folder::addTopicWithText(f, "A", "a");
        ASSERT_TRUE(topic);
        // The editor is registered under the name of the topic's working copy, which ties it to
        // the topic.
        editors.add(topic->value().workingCopyName(), &editor);
        const FolderHeader before = f.header();

        // The callbacks follow the dialogs: the options dialog gets tab size 3 and a click on
        // button 103, the font chooser gets 13 points and is accepted, and then the options
        // dialog, modal again, gets OK or Cancel.
        whenModal([&](QWidget* dialog) {
            EXPECT_EQ(dialog->objectName(), "ZESTOPTIONS");
            control<QLineEdit>(dialog, 104)->setText("3");
            // Must be registered before the click on 103 below, which brings up the chooser.
            whenModal([&, dialog](QWidget* w) {
                auto* chooser = qobject_cast<app::FontChooser*>(w);
                ASSERT_TRUE(chooser);
                chooser->setCurrentFont(QFont(family, 13));
                chooser->accept();
                whenModal([&, dialog](QWidget* again) {
                    EXPECT_EQ(again, dialog);
                    QTest::mouseClick(control<QPushButton>(again, ok ? 1 : 2), Qt::LeftButton);
                });
            });
            QTest::mouseClick(control<QPushButton>(dialog, 103), Qt::LeftButton);
        });
        // Returns only after all the callbacks above have run; true stands for OK and false for
        // Cancel.
        EXPECT_EQ(app::FolderOptionsDialog::run(f, {}, {}, nullptr), ok);
        if (!ok) {
            // The chooser was accepted in this round too, so Cancel in the options dialog must
            // also drop the font chosen there.
            EXPECT_EQ(f.header(), before);
            EXPECT_TRUE(editor.calls.empty());
            EXPECT_FALSE(f.desktopChanged());
            continue;
        }
        // The font comes before the tab size, and there is no "place" where only these two options
        // changed.
        EXPECT_EQ(editor.calls, (std::vector<std::string>{"font " + face + " 13", "tab 3"}));
        EXPECT_EQ(f.header().word(FolderHeader::FontPointSize), 13);
        EXPECT_TRUE(f.desktopChanged());
    }
}

} // namespace
} // namespace topicraft::testing
