// The message boxes and the text viewer as the user meets them.
#include "app/shell/messagebox.h"
#include "app/shell/qtmessagesink.h"
#include "app/shell/textviewerdialog.h"
#include "appfixture.h"
#include "core/base/messageservice.h"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>

namespace topicraft::testing {
namespace {

using platform::BoxKind;

// The boxes through the message service, as every Part of the program shows
// them.
class Boxes : public ::testing::Test {
protected:
    // The sink gets a callable that returns null and one that ignores its text. The service's
    // current sink is read before this one replaces it, because afterwards it could no longer be
    // restored.
    Boxes() : m_sink([] { return nullptr; }, [](std::string_view) {}) {
        m_previous = messages().sink();
        messages().setSink(&m_sink);
    }
    // The destructor body runs before the members are destroyed, so the service has its earlier
    // sink back before m_sink goes away.
    ~Boxes() override { messages().setSink(m_previous); }

    app::QtMessageSink m_sink;
    platform::IMessageSink* m_previous = nullptr;
};

// Finds a button by its object name, which is the result number in decimal: 6 for Yes, 7 for No, 2
// for Cancel. It gives null when the box has no such button, and callers use the pointer
// unchecked.
QPushButton* button(QWidget* box, int result) {
    return box->findChild<QPushButton*>(QString::number(result));
}

// Escape and closing the window must both count as Cancel (2), while Enter takes the default
// button, Yes (6).
TEST_F(Boxes, QuestionButtonsEscapeAndClosingGiveTheirResults) {
    struct {
        const char* how;
        std::function<void(QWidget*)> act;
        int result;
    } cases[] = {
        {"Yes", [](QWidget* b) { button(b, 6)->click(); }, 6},
        {"No", [](QWidget* b) { button(b, 7)->click(); }, 7},
        {"Cancel", [](QWidget* b) { button(b, 2)->click(); }, 2},
        {"Escape", [](QWidget* b) { QTest::keyClick(b, Qt::Key_Escape); }, 2},
        {"close", [](QWidget* b) { b->close(); }, 2},
        {"Enter", [](QWidget* b) { QTest::keyClick(b, Qt::Key_Return); }, 6},
    };
    for (const auto& c : cases) {
        std::string caption;
        // The action is handed over before the question is asked, since question() returns its
        // result only once the box has been answered. The caption is copied out here, while the
        // box exists, and compared afterwards.
        whenModal([&](QWidget* box) {
            caption = box->windowTitle().toStdString();
            c.act(box);
        });
        EXPECT_EQ(messages().question("Topic Changed", msg::TopicChangedSave, "Intro"), c.result)
            << c.how;
        EXPECT_EQ(caption, "Topic Changed") << c.how;
    }
}

TEST_F(Boxes, AQuestionsDefaultButtonTakesEnter) {
    const int answers[] = {platform::ResultYes, platform::ResultNo, platform::ResultCancel};
    for (int wanted : answers) {
        whenModal([&](QWidget* box) {
            // Exactly one button may be the default: with wanted at ResultNo, Yes and Cancel must
            // both report false.
            for (int other : answers)
                EXPECT_EQ(button(box, other)->isDefault(), other == wanted) << other;
            QTest::keyClick(box, Qt::Key_Return);
        });
        EXPECT_EQ(messages().questionDefaulting(wanted, "Topicraft Pro", msg::JoinLinesQuestion),
                  wanted);
        // The next plain question has Yes as its default again.
        EXPECT_EQ(messages().questionDefault(), platform::ResultYes);
    }
}

// The numbers are object names: dialog is the box's own, picture its label's, and buttons those of
// its push buttons. The same message goes through every kind, so the differences come from the
// kind and the caption.
TEST_F(Boxes, EachKindHasItsPictureButtonsAndCaption) {
    struct {
        BoxKind kind;
        int dialog, picture;
        std::vector<int> buttons;
        std::string caption;
    } cases[] = {
        {BoxKind::Error, 4, 903, {1}, "Topicraft Pro Error"},
        {BoxKind::Warning, 4, 903, {1}, "Topicraft Pro Warning"},
        {BoxKind::Information, 11, 904, {1}, "Topicraft Pro"},
        {BoxKind::Question, 22, 902, {6, 7, 2}, "Topicraft Pro"},
    };
    for (const auto& c : cases) {
        std::string seen;
        whenModal([&](QWidget* box) {
            seen = box->windowTitle().toStdString();
            EXPECT_EQ(box->objectName().toInt(), c.dialog);
            auto* picture = box->findChild<QLabel*>(QString::number(c.picture));
            // This is an ASSERT because the next check dereferences the pointer.
            ASSERT_TRUE(picture);
            EXPECT_FALSE(picture->pixmap().isNull());
            std::vector<int> ids;
            for (auto* b : box->findChildren<QPushButton*>())
                ids.push_back(b->objectName().toInt());
            // The vectors are compared in order, so a question must yield 6, 7, 2 in the sequence
            // findChildren returns them, with no extra button.
            EXPECT_EQ(ids, c.buttons);
            auto* text = box->findChild<QPlainTextEdit*>(QStringLiteral("101"));
            ASSERT_TRUE(text);
            EXPECT_TRUE(text->isReadOnly());
            EXPECT_EQ(text->toPlainText().toStdString(), "Printing has been canceled.");
            QTest::keyClick(box, Qt::Key_Escape);
        });
        // error() and warning() take no caption, so the expected "Topicraft Pro Error" and
        // "Topicraft Pro Warning" are supplied behind the call. The other two pass theirs in.
        switch (c.kind) {
        case BoxKind::Error:
            messages().error(msg::PrintingCanceled);
            break;
        case BoxKind::Warning:
            messages().warning(msg::PrintingCanceled);
            break;
        case BoxKind::Information:
            messages().information("Topicraft Pro", msg::PrintingCanceled);
            break;
        case BoxKind::Question:
            EXPECT_EQ(messages().question("Topicraft Pro", msg::PrintingCanceled), 2);
            break;
        }
        EXPECT_EQ(seen, c.caption);
    }
}

TEST_F(Boxes, ScrollBarOnlyWhenTheTextHasMoreLinesThanFit) {
    std::string longText;
    for (int i = 0; i < 60; ++i)
        longText += "line " + std::to_string(i) + "\n";
    struct {
        std::string text;
        bool scrolls;
    } cases[] = {{"One short line.", false}, {longText, true}};
    for (const auto& c : cases) {
        // Starts as the opposite of the expected value, so the check fails if the callback never
        // runs.
        bool visible = !c.scrolls;
        std::string shown;
        whenModal([&](QWidget* box) {
            // Handles pending events first, so that layout has settled before the scroll bar is
            // asked whether it is visible.
            QApplication::processEvents();
            auto* text = box->findChild<QPlainTextEdit*>(QStringLiteral("101"));
            visible = text->verticalScrollBar()->isVisible();
            shown = text->toPlainText().toStdString();
            QTest::keyClick(box, Qt::Key_Escape);
        });
        messages().show(BoxKind::Information, 0, "Topicraft Pro", c.text);
        EXPECT_EQ(visible, c.scrolls);
        // Bare line feeds became separate lines, not stray characters.
        EXPECT_EQ(shown.find('\r'), std::string::npos);
    }
}

TEST_F(Boxes, ABoxAskedToStayClearOfALineOpensBelowItOrAboveWhenThereIsNoRoom) {
    const QRect screen = QApplication::primaryScreen()->availableGeometry();
    const struct {
        const char* where;
        int lineTop;
        bool below;
    } cases[] = {
        {"near the top", screen.top() + 40, true},
        {"in the middle", screen.center().y() - 60, true},
        {"near the bottom", screen.bottom() - 30, false},
    };
    for (const auto& c : cases) {
        // For the case near the bottom, the line starts 30 pixels above the screen's lower edge
        // and ends 15 above it. That leaves too little room below, so the box has to open above
        // the line.
        const int lineBottom = c.lineTop + 15;
        app::MessageBox::placeNextBelow(c.lineTop, lineBottom);
        QRect frame;
        whenModal([&](QWidget* box) {
            frame = box->frameGeometry();
            button(box, 6)->click();
        });
        messages().question("Search/Replace", msg::ReplaceOccurrence);
        if (c.below) {
            // The frame must clear the line without drifting off: its top lies 1 to 10 pixels
            // below the line's bottom. The other branch mirrors this with the frame's bottom and
            // the line's top.
            EXPECT_GT(frame.top(), lineBottom) << c.where;
            EXPECT_LE(frame.top(), lineBottom + 10) << c.where;
        } else {
            EXPECT_LT(frame.bottom(), c.lineTop) << c.where;
            EXPECT_GE(frame.bottom(), c.lineTop - 10) << c.where;
        }
    }
    // Only the next box: the one after it opens where boxes open.
    QRect first, second;
    // Takes the ordinary opening position as a baseline, with no placement requested. It also
    // relies on the loop's last box having used up its own request.
    whenModal([&](QWidget* box) {
        second = box->frameGeometry();
        button(box, 6)->click();
    });
    messages().question("Search/Replace", msg::ReplaceOccurrence);
    // One request followed by two boxes: the first must be placed by it, and the next must be back
    // at the baseline top.
    app::MessageBox::placeNextBelow(screen.top() + 40, screen.top() + 55);
    whenModal([&](QWidget* box) {
        first = box->frameGeometry();
        button(box, 6)->click();
    });
    messages().question("Search/Replace", msg::ReplaceOccurrence);
    whenModal([&](QWidget* box) {
        EXPECT_EQ(box->frameGeometry().top(), second.top());
        button(box, 6)->click();
    });
    messages().question("Search/Replace", msg::ReplaceOccurrence);
    // Shows that the placed box really opened elsewhere; if both tops were equal, the return to
    // the baseline would prove nothing.
    EXPECT_NE(first.top(), second.top());
}

class TextViewer : public AppFixture {};

// Sizes from 1 to 32766 bytes are accepted; 0 and 32767 lie just outside and give 2 with the
// FileTooLarge message. A viewed file gives 1.
TEST_F(TextViewer, FileSizeLimits) {
    ScriptedMessages script;
    struct {
        size_t size;
        int result;
    } cases[] = {{0, 2}, {1, 1}, {32766, 1}, {32767, 2}};
    for (const auto& c : cases) {
        const auto path = file("RESULTS.HPO", std::string(c.size, 'x'));
        if (c.result == 2)
            script.expect(msg::FileTooLarge);
        QString shown;
        // The callback is set up only for accepted sizes, as a refused file opens no viewer for it
        // to close.
        if (c.result == 1)
            whenModal([&](QWidget* viewer) {
                shown = viewer->findChild<QPlainTextEdit*>(QStringLiteral("102"))->toPlainText();
                QTest::keyClick(viewer, Qt::Key_Escape);
            });
        EXPECT_EQ(app::TextViewerDialog::view(nullptr, "Results", path, ""), c.result) << c.size;
        if (c.result == 1) {
            EXPECT_EQ(shown.size(), static_cast<qsizetype>(c.size));
        }
    }
    // A missing file is reported with the same message and result as one of a refused size, and
    // the message text must name the file.
    script.expect(msg::FileTooLarge);
    EXPECT_EQ(app::TextViewerDialog::view(nullptr, "Results", m_files / "MISSING.HPO", ""), 2);
    EXPECT_TRUE(script.allMet());
    EXPECT_NE(script.recorded().back().text.find("MISSING.HPO"), std::string::npos);
}

// The text is 40000 characters, above the 32766 accepted from a file, and the path names a file
// this test never creates. Showing it in full proves that given text bypasses both the file and
// its size limit.
TEST_F(TextViewer, GivenTextIsShownWithoutTheFileAndPrintIsGrayedWithoutAPrinter) {
    const std::string text(40000, 'y');
    whenModal([&](QWidget* viewer) {
        auto* dialog = static_cast<app::TextViewerDialog*>(viewer);
        EXPECT_EQ(dialog->textControl()->toPlainText().size(), 40000);
        // The cursor sits at the start, so the viewer opens on the beginning of the text.
        EXPECT_EQ(dialog->textControl()->textCursor().position(), 0);
        // No frame has installed its printing.
        EXPECT_FALSE(dialog->printButton()->isEnabled());
        // The 80-character caption passed in below must come out cut to 59.
        EXPECT_EQ(dialog->windowTitle().size(), 59);
        dialog->findChild<QPushButton*>(QStringLiteral("1"))->click();
    });
    EXPECT_EQ(app::TextViewerDialog::view(nullptr, std::string(80, 'C'), m_files / "NONE", text),
              1);
}

} // namespace
} // namespace topicraft::testing
