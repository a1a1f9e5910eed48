#include "app/shell/qtprompts.h"
#include "appfixture.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

using namespace topicraft;
using namespace topicraft::testing;

namespace {

struct Typed {
    QString caption;
    QString prompt;
    std::optional<std::string> result;
};

// Opens the input line, types `keys` into its field and ends it with OK, or
// with Cancel when `accept` is false.
Typed runInputLine(const platform::InputLineRequest& request, const QString& keys, bool accept) {
    QWidget owner;
    app::QtPrompts prompts(&owner);
    Typed out;
    whenModal([&](QWidget* dialog) {
        out.caption = dialog->windowTitle();
        if (auto* label = dialog->findChild<QLabel*>(QStringLiteral("4091")))
            out.prompt = label->text();
        auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("4090"));
        auto* buttons = dialog->findChild<QDialogButtonBox*>();
        if (!edit || !buttons) {
            ADD_FAILURE() << "no input field or buttons";
            dialog->close();
            return;
        }
        // The test keyboard knows ASCII only; other text arrives as an input
        // method would deliver it.
        bool ascii = true;
        for (QChar ch : keys)
            ascii = ascii && ch.unicode() < 0x80;
        if (ascii)
            QTest::keyClicks(edit, keys);
        else
            edit->insert(keys);
        buttons->button(accept ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)->click();
    });
    out.result = prompts.inputLine(request);
    return out;
}

} // namespace

TEST(QtPromptsInputLine, TypedTextComesBackAsTheDialogShowsIt) {
    struct {
        const char* initial;
        bool selectInitial;
        QString keys;
        bool accept;
        std::optional<std::string> result;
    } cases[] = {
        // The caret stands after a prefix: typing goes on from it.
        {"03/05/26 ", false, QStringLiteral("Meeting"), true, "03/05/26 Meeting"},
        // An old name is selected: typing replaces it.
        {"Old name", true, QStringLiteral("New"), true, "New"},
        {"", false, QStringLiteral("Caf\u00e9"), true, "Caf\xC3\xA9"},
        {"Kept", false, QStringLiteral("x"), false, std::nullopt},
        // At most the given length.
        {"", false, QString(300, QLatin1Char('a')), true, std::string(255, 'a')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.initial);
        platform::InputLineRequest request;
        request.title = "Add A Topic";
        request.prompt = "Enter Topic Name";
        request.initial = c.initial;
        request.selectInitial = c.selectInitial;
        Typed typed = runInputLine(request, c.keys, c.accept);
        EXPECT_EQ(typed.caption, QStringLiteral("Add A Topic"));
        EXPECT_EQ(typed.prompt, QStringLiteral("Enter Topic Name"));
        EXPECT_EQ(typed.result, c.result);
    }
}
