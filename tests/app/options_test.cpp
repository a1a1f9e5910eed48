// The option dialogs: each validation message, the focus on the refused
// field, what OK and Cancel store, the font dialog and the help buttons.
#include "app/help/helpwindow.h"
#include "app/options/fontchooser.h"
#include "app/options/generaloptionsdialog.h"
#include "app/options/optionfields.h"
#include "app/options/printoptionsdialog.h"
#include "appfixture.h"
#include "dialogcontrols.h"
#include "resources/commandids.h"

#include <QApplication>
#include <QCheckBox>
#include <QFontDatabase>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTest>

namespace topicraft::testing {
namespace {

using app::OptionFields;

// Adds nothing to the fixture but the suite's name. Tests of validation build a dialog on the
// stack from a record they hold, while tests of storing start the frame, run the menu command and
// read the preferences afterwards. The numbers passed to control() are the ids of the dialogs'
// controls: 1 accepts, 2 cancels.
class Options : public AppFixture {};

TEST_F(Options, TabSizeOutsideTwoToSixteenKeepsTheDialogOpen) {
    settings::GeneralOptions stored;
    stored.editorTabSize = 4;
    struct {
        const char* text;
        bool accepted;
    } cases[] = {{"1", false}, {"17", false}, {"", false}, {"2", true}, {"16", true}};
    // A fresh dialog per case keeps a refused text or a moved focus from leaking into the next
    // one. The cases sit on both sides of each edge: 1 and 17 are refused, 2 and 16 pass, and an
    // empty field is refused with the same message.
    for (const auto& c : cases) {
        app::GeneralOptionsDialog dialog(stored, {});
        showActive(&dialog);
        auto* tab = control<QLineEdit>(&dialog, 102);
        EXPECT_EQ(tab->text(), "4");
        EXPECT_EQ(tab->maxLength(), 2);
        tab->setText(QString::fromLatin1(c.text));
        control<QCheckBox>(&dialog, 106)->setChecked(true);
        // Without this the field might hold the focus already, and the hasFocus() check below
        // would prove nothing about the refusal.
        control<QPushButton>(&dialog, 101)->setFocus(); // the focus elsewhere
        // Lives for one case, so recorded() starts empty and an accepted value has no message
        // announced.
        ScriptedMessages script;
        if (!c.accepted)
            script.expect(msg::InvalidTabSize);
        QTest::mouseClick(control<QPushButton>(&dialog, 1), Qt::LeftButton);
        if (c.accepted) {
            EXPECT_EQ(dialog.result(), QDialog::Accepted) << c.text;
            EXPECT_EQ(dialog.options().editorTabSize, std::stoi(c.text));
            EXPECT_TRUE(dialog.options().noPathInTitles);
        } else {
            EXPECT_TRUE(dialog.isVisible()) << c.text;
            // Must be an ASSERT, because the next line indexes the first message.
            ASSERT_EQ(script.recorded().size(), 1u);
            EXPECT_EQ(script.recorded()[0].text, "Invalid tabsize. Allowed range is 2 to 16.");
            EXPECT_TRUE(tab->hasFocus());
            // The whole text is selected, so that typing replaces it. For the empty case both
            // sides are empty strings.
            EXPECT_EQ(tab->selectedText(), tab->text());
        }
    }
}

TEST_F(Options, PrintingFieldsAreCheckedInOrderAndTheFirstBadOneTakesTheFocus) {
    using F = OptionFields;
    // One row per refused field, with texts that fail for different reasons: 2.5 lies above the
    // range, 1.2.3 is not a number, and an empty margin counts as an error, not as zero. The
    // message quotes the text as entered.
    struct {
        F::PrintField field;
        const char* text;
        const char* message;
    } cases[] = {
        {F::LeftMargin, "2.5",
         "Invalid entry '2.5' for margin! Please enter a value between 0.00 and 2.00."},
        {F::BottomMargin, "1.2.3",
         "Invalid entry '1.2.3' for margin! Please enter a value between 0.00 and 2.00."},
        {F::TopMargin, "",
         "Invalid entry '' for margin! Please enter a value between 0.00 and 2.00."},
        {F::LinesBefore, "8",
         "Invalid entry '8' for lines before topic title! Please enter a value between 2 and 7."},
        {F::LinesAfter, "1",
         "Invalid entry '1' for lines after topic title! Please enter a value between 2 and 5."},
        {F::KeepLines, "11",
         "Invalid entry '11' for keep lines! Please enter a value between 2 and 10."},
        {F::SpacingLines, "0",
         "Invalid entry '0' for spacing in lines! Please enter a value between 1 and 3."},
    };
    // Serves both as the dialog's input and as the value that its options must still equal after a
    // refusal.
    const settings::PrintOptions stored;
    for (const auto& c : cases) {
        app::PrintOptionsDialog dialog(stored, {});
        showActive(&dialog);
        EXPECT_EQ(dialog.field(F::RightMargin)->text(), "0.75"); // "%4.2f"
        // Spacing is the last field checked and allows 1 to 3, so the 9 put there below is a
        // second error. With KeepLines at 11 the message must still be about 11. The spacing case
        // itself skips that step, which would overwrite its own 0.
        dialog.field(c.field)->setText(QString::fromLatin1(c.text));
        // A later bad field waits until the earlier one is right.
        if (c.field != F::SpacingLines)
            dialog.field(F::SpacingLines)->setText(QStringLiteral("9"));
        ScriptedMessages script;
        // Relies on the enum listing the margins before LinesBefore: TopMargin gives the float
        // message, KeepLines the integer one.
        script.expect(c.field < F::LinesBefore ? msg::InvalidFloatEntry : msg::InvalidIntEntry);
        QTest::mouseClick(control<QPushButton>(&dialog, 1), Qt::LeftButton);
        // Exactly one message shows that checking stops at the first bad field, although a later
        // one is bad too.
        ASSERT_EQ(script.recorded().size(), 1u);
        EXPECT_EQ(script.recorded()[0].text, c.message);
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_TRUE(dialog.field(c.field)->hasFocus()) << c.text;
        EXPECT_EQ(dialog.field(c.field)->selectedText(), dialog.field(c.field)->text());
        EXPECT_EQ(dialog.options(), stored);
    }
}

TEST_F(Options, PrintingOkReplacesTheRecordAndEdgesOfTheRangesPass) {
    using F = OptionFields;
    app::PrintOptionsDialog dialog(settings::PrintOptions{}, {});
    showActive(&dialog);
    // Besides the edges 0 and 2.00, the margins cover surrounding blanks and a missing leading
    // digit: " 1.5 " must be read as 1.5 and ".5" as 0.5.
    const std::pair<F::PrintField, const char*> values[] = {
        {F::LeftMargin, "0"},    {F::RightMargin, "2.00"}, {F::TopMargin, " 1.5 "},
        {F::BottomMargin, ".5"}, {F::LinesBefore, "7"},    {F::LinesAfter, "2"},
        {F::KeepLines, "10"},    {F::SpacingLines, "3"}};
    for (const auto& [field, text] : values)
        dialog.field(field)->setText(QString::fromLatin1(text));
    control<QCheckBox>(&dialog, 104)->setChecked(false);
    control<QCheckBox>(&dialog, 117)->setChecked(true);
    QTest::mouseClick(control<QPushButton>(&dialog, 1), Qt::LeftButton);
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    const settings::PrintOptions& o = dialog.options();
    // Exact comparison is sound here because 0, 2, 1.5 and 0.5 have exact float representations.
    EXPECT_EQ(o.leftMargin, 0.0f);
    EXPECT_EQ(o.rightMargin, 2.0f);
    EXPECT_EQ(o.topMargin, 1.5f);
    EXPECT_EQ(o.bottomMargin, 0.5f);
    EXPECT_EQ(o.linesBeforeTitle, 7);
    EXPECT_EQ(o.linesAfterTitle, 2);
    EXPECT_EQ(o.keepLines, 10);
    EXPECT_EQ(o.spacingLines, 3);
    EXPECT_FALSE(o.titleBold);
    EXPECT_TRUE(o.noTableOfContents);
    // Letters never reach the fields.
    QTest::keyClicks(dialog.field(F::KeepLines), QStringLiteral("x4"));
    EXPECT_EQ(dialog.field(F::KeepLines)->text(), "104");
}

// Runs the General Desktop Options dialog from the menu command; `inside`
// works the dialog and closes it.
void runGeneralOptions(app::TOrganizerFrame& f, std::function<void(QWidget*)> inside) {
    // Has to be registered before the command runs: the command returns after the modal dialog has
    // closed, so a callback set later would come too late, and one that left the dialog open would
    // block the test.
    whenModal(std::move(inside));
    f.runCommand(cmd::GeneralDesktopOptions);
}

TEST_F(Options, FontChosenIsStoredOnOkOnlyAndSizesStayInSixToThirty) {
    auto& f = startFrame();
    // A copy, not a reference, so that it keeps the old font whatever the dialogs store later.
    const settings::LogFont before = f.preferences().general.editorFont;
    ASSERT_FALSE(QFontDatabase::families().isEmpty());
    const QString family = QFontDatabase::families().front();

    // Drives two nested dialogs: the click at the end opens the chooser over the options dialog,
    // and the callback registered first works it. Values are captured by copy because the
    // innermost callback can run after this lambda has returned.
    auto pickFont = [family](QWidget* options, bool ok) {
        whenModal([family, options, ok](QWidget* w) {
            auto* chooser = qobject_cast<app::FontChooser*>(w);
            ASSERT_TRUE(chooser);
            // No printer is needed for the list of the screen's fonts.
            bool listed = false;
            for (QListView* list : chooser->findChildren<QListView*>())
                listed |= list->model() && list->model()->rowCount() > 0;
            EXPECT_TRUE(listed);
            // 40 points is above the limit of 30, so the first accept() must be refused and leave
            // the chooser open for the second try with 14.
            QFont big(family, 40);
            chooser->setCurrentFont(big);
            {
                ScriptedMessages script;
                script.expect(msg::FontSizeRange);
                chooser->accept();
                EXPECT_TRUE(chooser->isVisible());
                ASSERT_EQ(script.recorded().size(), 1u);
                EXPECT_EQ(script.recorded()[0].text,
                          "Please choose a size between 6 and 30 points.");
            }
            chooser->setCurrentFont(QFont(family, 14));
            chooser->accept();
            // Once the chooser closes, the options dialog is the modal one again; its object name
            // confirms that before OK or Cancel is clicked.
            whenModal([ok](QWidget* again) {
                EXPECT_EQ(again->objectName(), "GENOPTIONS");
                QTest::mouseClick(control<QPushButton>(again, ok ? 1 : 2), Qt::LeftButton);
            });
        });
        QTest::mouseClick(control<QPushButton>(options, 101), Qt::LeftButton);
    };

    // The chooser itself is accepted in this run too; the Cancel of the outer dialog alone must
    // discard the font.
    runGeneralOptions(f, [&](QWidget* options) { pickFont(options, false); });
    EXPECT_EQ(f.preferences().general.editorFont, before);

    runGeneralOptions(f, [&](QWidget* options) { pickFont(options, true); });
    const auto& general = f.preferences().general;
    EXPECT_EQ(general.editorFontPointSize, 14);
    // 14 * 96 / 72 = 18.67, rounded to 19. The minus sign follows the Windows convention for a
    // height given as character height.
    EXPECT_EQ(general.editorFont.height, -19); // 14 points at 96 dpi
    // QFontInfo gives the family the system really uses for the request, and the name is cut to
    // the 31 characters the record keeps.
    EXPECT_EQ(QString::fromStdString(general.editorFont.faceName),
              QFontInfo(QFont(family)).family().left(31));
}

TEST_F(Options, FontRoundTripsThroughTheLogFont) {
    settings::LogFont font;
    font.faceName = "Courier New";
    font.height = -13;
    font.weight = 700;
    font.italic = 1;
    // The size comes from the second argument. It fits the height above, since 10 * 96 / 72 =
    // 13.33 rounds to 13, so the way back must yield -13 again.
    const QFont q = app::FontChooser::toQFont(font, 10);
    EXPECT_EQ(q.pointSize(), 10);
    EXPECT_TRUE(q.bold() && q.italic());
    const settings::LogFont back = app::FontChooser::toLogFont(q);
    EXPECT_EQ(back.height, -13);
    EXPECT_EQ(back.weight, 700);
    EXPECT_EQ(back.italic, 1);
    EXPECT_EQ(back.faceName, "Courier New");
    // Sizes outside the dialog's range come in at its edge.
    EXPECT_EQ(app::FontChooser::toQFont(font, 72).pointSize(), 30);
}

TEST_F(Options, HelpButtonsOpenTheDialogsHelpContexts) {
    auto& f = startFrame();
    for (int command : {cmd::GeneralDesktopOptions, cmd::PrintingOptions}) {
        // Help is clicked while the dialog is still open; Cancel then closes it so that
        // runCommand() can return.
        whenModal([](QWidget* dialog) {
            QTest::mouseClick(control<QPushButton>(dialog, 998), Qt::LeftButton);
            QTest::mouseClick(control<QPushButton>(dialog, 2), Qt::LeftButton);
        });
        f.runCommand(command);
        EXPECT_EQ(f.lastHelpContext(), command == cmd::PrintingOptions ? 405 : 404);
        // The help window has to outlive the dialog that opened it, which is closed by now.
        ASSERT_TRUE(f.helpWindow());
        EXPECT_TRUE(f.helpWindow()->isVisible());
    }
}

TEST_F(Options, PrintingDialogFromTheMenuStoresOnOkOnly) {
    auto& f = startFrame();
    // Builds a callback for whenModal(). Text and button are copied into it, as the parameters are
    // gone by the time the dialog shows.
    auto setKeep = [](const char* text, int button) {
        return [text, button](QWidget* dialog) {
            control<QLineEdit>(dialog, 108)->setText(QString::fromLatin1(text));
            QTest::mouseClick(control<QPushButton>(dialog, button), Qt::LeftButton);
        };
    };
    // 9 is within 2 to 10, so both runs enter a valid value and differ just in the button: Cancel
    // must leave the default, OK must store 9.
    whenModal(setKeep("9", 2));
    f.runCommand(cmd::PrintingOptions);
    EXPECT_EQ(f.preferences().general.printing.keepLines, settings::PrintOptions{}.keepLines);
    whenModal(setKeep("9", 1));
    f.runCommand(cmd::PrintingOptions);
    EXPECT_EQ(f.preferences().general.printing.keepLines, 9);
}

} // namespace
} // namespace topicraft::testing
