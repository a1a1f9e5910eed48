// The program's own help: the help commands and F1 open the page of their
// context in one help window, every page's links lead somewhere, and
// "Search Help for..." finds pages by their words.
#include "app/editors/textfileeditor.h"
#include "app/help/helpwindow.h"
#include "app/shell/helpcontext.h"
#include "appfixture.h"
#include "resources/commandids.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QRegularExpression>
#include <QTextBrowser>

namespace topicraft::testing {
namespace {

class Help : public AppFixture {};

TEST_F(Help, HelpCommandsOpenTheirPagesInOneWindow) {
    auto& f = startFrame();
    struct {
        int command;
        const char* page;
        const char* heading;
    } cases[] = {
        {cmd::HelpContents, "index.htm", "Topicraft Pro Help"},
        {cmd::HelpIntroduction, "intro.htm", "Introduction"},
        {cmd::HelpQuickStart, "quickstart.htm", "Quick Start"},
        {cmd::HelpLatestFeatures, "newfeatures.htm", "Latest new features"},
        {cmd::HowToUseHelp, "helponhelp.htm", "How to use Help"},
    };
    // One frame serves all five commands, so each pass must turn the page of a help window that
    // may already be open. The pages differ, which means a command that did nothing would leave
    // the former page and fail.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        f.runCommand(c.command);
        app::HelpWindow* help = f.helpWindow();
        ASSERT_TRUE(help);
        EXPECT_TRUE(help->isVisible());
        EXPECT_EQ(help->currentPage().toStdString(), c.page);
        EXPECT_TRUE(help->browser()->toPlainText().startsWith(QString::fromUtf8(c.heading)));
    }
    // A context without a page of its own lands on the contents.
    f.openProgramHelp(5120);
    // The loop ended on helponhelp.htm, so index.htm here proves that the call really changed the
    // page.
    EXPECT_EQ(f.helpWindow()->currentPage().toStdString(), "index.htm");
    // Six openings have gone before, five commands and one context, and they must share a single
    // child window of the frame.
    EXPECT_EQ(f.findChildren<app::HelpWindow*>().size(), 1);
}

TEST_F(Help, TheWebSiteCommandSaysThereIsNoWebAddressAndShowsTheSupportPage) {
    auto& f = startFrame();
    ScriptedMessages script;
    script.expect(msg::NoWebAddress);
    f.runCommand(cmd::WebSite);
    ASSERT_EQ(script.recorded().size(), 1u);
    const std::string text = script.recorded().at(0).text;
    // The message must not carry a web address, neither a placeholder domain nor a link with its
    // scheme.
    EXPECT_EQ(text.find("example"), std::string::npos) << text;
    EXPECT_EQ(text.find("http"), std::string::npos) << text;
    ASSERT_TRUE(f.helpWindow());
    EXPECT_EQ(f.helpWindow()->currentPage().toStdString(), "support.htm");
    EXPECT_TRUE(
        f.helpWindow()->browser()->toPlainText().contains(QStringLiteral("no web address")));
}

TEST_F(Help, EveryEditAndSearchItemOfTheTextEditorHasItsPage) {
    auto& f = startFrame();
    ASSERT_TRUE(f.newTextEditor());
    // Help has to be opened once before helpWindow() can be asked for its pages. The lambda spells
    // out its return type because a deduced one would drop the reference and return a copy.
    const app::HelpPages& pages = [&]() -> const app::HelpPages& {
        f.openProgramHelp(0);
        return f.helpWindow()->pages();
    }();
    int checked = 0;
    for (QMenu* menu : f.currentMenus()) {
        if (menu->title() != QLatin1String("&Edit") && menu->title() != QLatin1String("&Search"))
            continue;
        for (QAction* a : menu->actions()) {
            if (a->isSeparator())
                continue;
            // The context is worked out from the action's command number and its text, for a text
            // editor as the active kind of window, the same inputs a menu item offers.
            const int context = app::HelpContext::forMenuItem(
                a->data().toInt(), a->text().toStdString(), app::ChildKind::TextEditor);
            EXPECT_TRUE(pages.hasOwnPage(context)) << a->text().toStdString() << " " << context;
            ++checked;
        }
    }
    // Without a lower bound the test would pass with nothing checked, for example if the menu
    // titles above no longer matched.
    EXPECT_GE(checked, 20);
    EXPECT_TRUE(pages.hasOwnPage(7000 + cmd::SaveFile));
}

TEST_F(Help, LinksBetweenPagesLeadToPages) {
    app::HelpPages pages(app::HelpPages::defaultDirectory());
    ASSERT_FALSE(pages.empty());
    const QDir dir(QString::fromStdString(pages.directory().string()));
    // Only links to local files match. The closing quote must follow directly, so "intro.htm" is
    // captured, while "intro.htm#top", "#top" and anything with a scheme and its colon are passed
    // over.
    const QRegularExpression href(QStringLiteral("href=\"([^\"#:]+)\""));
    int links = 0;
    for (const QString& name : dir.entryList({QStringLiteral("*.htm")}, QDir::Files)) {
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QString html = QString::fromUtf8(file.readAll());
        // A title equal to the file name counts as no title at all.
        EXPECT_NE(pages.title(name), name) << name.toStdString() << " has no title";
        // The count goes up in the loop header, once for each match, whether or not the target
        // exists.
        for (auto it = href.globalMatch(html); it.hasNext(); ++links) {
            const QString target = it.next().captured(1);
            EXPECT_TRUE(dir.exists(target)) << name.toStdString() << " -> " << target.toStdString();
        }
    }
    EXPECT_GT(links, 10);
}

TEST_F(Help, SearchHelpFindsPagesHoldingEveryWord) {
    auto& f = startFrame();
    f.runCommand(cmd::SearchHelp);
    app::HelpWindow* help = f.helpWindow();
    ASSERT_TRUE(help);
    EXPECT_EQ(help->currentPage().toStdString(), "index.htm");
    EXPECT_EQ(help->focusWidget(), help->searchField());

    // Words are found regardless of case, and all of them must be on a page.
    EXPECT_EQ(help->search(QStringLiteral("bak READ-ONLY backup")), 1);
    // Each result row keeps its page's file name under Qt::UserRole; the visible text is not
    // compared for hits.
    EXPECT_EQ(help->results()->item(0)->data(Qt::UserRole).toString().toStdString(),
              "texteditor.htm");
    // The search itself opens the page of its hit; no row was chosen here.
    EXPECT_EQ(help->currentPage().toStdString(), "texteditor.htm");

    const int many = help->search(QStringLiteral("topicraft-cli"));
    EXPECT_GE(many, 3);
    // Row 1 is the second hit. Choosing it in the list must turn the page without a further call.
    help->results()->setCurrentRow(1);
    EXPECT_EQ(help->currentPage(), help->results()->item(1)->data(Qt::UserRole).toString());

    // "backup" was found above, so the unknown word alone brings the count to 0. The list then
    // holds one row with a notice, which is why its row count is not the number of hits.
    EXPECT_EQ(help->search(QStringLiteral("backup xylophone")), 0);
    ASSERT_EQ(help->results()->count(), 1);
    EXPECT_EQ(help->results()->item(0)->text().toStdString(), "No page holds these words.");
}

} // namespace
} // namespace topicraft::testing
