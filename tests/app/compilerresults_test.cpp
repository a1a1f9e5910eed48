// The compiler's results in the text viewer: which line names which topic,
// the marks on Error and Warning lines, and a double-click that opens the
// named topic's editor. The lines are made by our compiler's own findings
// formatter, the titles by a real analysis of the folder.
#include "app/editors/topiceditor.h"
#include "app/helpresults/compilerresultsviewer.h"
#include "app/helpresults/resultstopics.h"
#include "app/shell/textviewerdialog.h"
#include "core/editing/itextbuffer.h"
#include "core/helpgen/analysis/helpbuild.h"
#include "core/helpgen/build/helpbuilddriver.h"
#include "core/helpgen/smart/smartbuildstate.h"
#include "core/hlp/diagnostics.h"
#include "folderwindowfixture.h"

#include <QMdiArea>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>

using namespace topicraft;
using namespace topicraft::testing;
using app::LineMark;
using app::ResultsTopics;

namespace {

// A fresh Diagnostics for each call makes front() the line just added, with the formatter's own
// prefix and cutting.
std::string finding(bool error, const std::string& where, const std::string& what) {
    hlp::Diagnostics d;
    if (error)
        d.error(where, what);
    else
        d.warning(where, what);
    return d.lines().front();
}

const std::string kLongTitle(150, 'L');

// A topic's place in this list is the number a line gives it, counted from 1: "topic 3" is Twin B
// and "topic 6" is Untitled. The order must therefore stay in step with the cases below.
ResultsTopics sampleTopics() {
    return ResultsTopics({
        {"Intro", "Introduction", "IDH_INTRO"},
        {"Twin A", "Twins", "TWIN_A"},
        {"Twin B", "Twins", "TWIN_B"},
        {"Quoted", "It's: here", "QUOTED"},
        {"Long", kLongTitle, "LONG"},
        {"Untitled", "", "UNTITLED"},
    });
}

// Covers the ways a line can name a topic and the lines that must name none. A number and title
// together must agree where the title alone is ambiguous, and a context string matches in any
// case, as 'idh_intro' does for IDH_INTRO.
TEST(ResultsTopicsTest, ALineNamesTheTopicByTitleNumberOrContextString) {
    const ResultsTopics topics = sampleTopics();
    const struct {
        std::string line;
        std::optional<std::string> topic;
    } cases[] = {
        {finding(false, "X.RTF, topic 1 'Introduction'", "jump to 'NOWHERE' has no topic"),
         "Intro"},
        {finding(true, "X.RTF, topic 1 'Introduction'", "bad"), "Intro"},
        // Two topics of one title: the number tells them apart.
        {finding(false, "X.RTF, topic 3 'Twins'", "hotspot to 'Q' has no text; left out"),
         "Twin B"},
        {finding(false, "X.RTF, topic 2 'Twins'", "x"), "Twin A"},
        // A number that disagrees with an ambiguous title opens nothing.
        {finding(false, "X.RTF, topic 1 'Twins'", "x"), std::nullopt},
        // The quote and colon inside a title do not end it.
        {finding(false, "X.RTF, topic 4 'It's: here'", "reason 'a': b"), "Quoted"},
        // A title too long for the line is cut, its closing quote kept.
        {finding(false, "X.RTF, topic 5 '" + kLongTitle + "'",
                 "paragraph longer than 4000 characters split"),
         "Long"},
        // A topic without a title is known by its number alone.
        {finding(false, "X.RTF, topic 6", "x"), "Untitled"},
        {finding(false, "X.RTF, topic 60", "x"), std::nullopt},
        // Lines that name a context string, as other compilers write them.
        {finding(false, "X.HPJ, line 3", "context string 'idh_intro' is mapped to 7 twice"),
         "Intro"},
        {"WARNING 4113: context string 'TWIN_B' not found", "Twin B"},
        {finding(false, "X.RTF, topic 1 'Nobody'", "x"), std::nullopt},
        {"  Compiled 6 topics, X.RTF, topic 1 'Introduction': fine", std::nullopt},
        {"The word Error in the middle of context string 'IDH_INTRO'", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // Both sides are optionals, so "no topic" is compared like any other answer.
        EXPECT_EQ(topics.topicOf(c.line), c.topic);
    }
}

// A mark depends on the word that begins the line, in any case: "ERROR 1003: x" is an error, while
// an indented "Warning:" or "No errors found." gets no mark.
TEST(ResultsTopicsTest, MarksAndUnescapedTitles) {
    const struct {
        std::string_view line;
        ResultsTopics::Mark mark;
    } marks[] = {
        {"Error: x", ResultsTopics::Mark::Error},
        {"ERROR 1003: x", ResultsTopics::Mark::Error},
        {"warning: x", ResultsTopics::Mark::Warning},
        {"WARNING x", ResultsTopics::Mark::Warning},
        {"  Warning: indented is no finding", ResultsTopics::Mark::None},
        {"No errors found.", ResultsTopics::Mark::None},
        {"", ResultsTopics::Mark::None},
    };
    for (const auto& m : marks)
        EXPECT_EQ(ResultsTopics::markOf(m.line), m.mark) << m.line;

    // The left column is raw RTF. A full escape such as \'e9 becomes the single byte E9; one cut
    // short or without hex digits stays as written, down to its backslash.
    const struct {
        std::string_view rtf;
        std::string_view text;
    } escapes[] = {
        {R"(Caf\'e9 \{x\} a\\b)", "Caf\xe9 {x} a\\b"},
        {R"(end\)", R"(end\)"},
        {R"(\'4)", R"(\'4)"},
        {R"(\'zz)", R"(\'zz)"},
    };
    for (const auto& e : escapes)
        EXPECT_EQ(ResultsTopics::unescaped(e.rtf), e.text) << e.rtf;
}

// Supplies a real folder and a real analysis of it, so that the viewer's topic lookup is tested
// against the titles a build produces and not against a table made by hand.
class CompilerResultsViewer : public FolderWindowFixture {
protected:
    app::FolderWindow* openFolder() {
        startFrame();
        // Alpha has a context string and Beta only a keyword, so the test's line for Beta has to
        // be resolved by title and number.
        return open(folderFile(
            "Res.QXN", {
                           {"~HelpAttributes", "HelpTopic \"Alpha\" { ContextString = "
                                               "\"IDH_ALPHA\" }\r\n"
                                               "HelpTopic \"Beta\" { Keywords = \"b\" }\r\n"},
                           {"Alpha", "first"},
                           {"Beta", "second line\r\nmore"},
                       }));
    }
    // The build's table as a finished export leaves it.
    std::unique_ptr<helpgen::HelpBuild> analysed(app::FolderWindow* w) {
        folder::Folder& f = w->folder();
        auto build = std::make_unique<helpgen::HelpBuild>(
            f, helpgen::BuildMode::RtfExport,
            helpgen::BuildPaths::forFolder(f.path(), f.untitled(), configDir()));
        helpgen::SmartBuildState smart(f.scratchDirectory());
        helpgen::HelpBuildDriver driver(*build, smart, {});
        // The same order as the numbers in the test's lines: Alpha is topic 1, Beta topic 2.
        driver.setExportTopics({"Alpha", "Beta"});
        // EXPECT and not ASSERT, since ASSERT can only be used in a function that returns void.
        EXPECT_TRUE(driver.run());
        return build;
    }
    // Double-clicks line `line` of the viewer's text.
    static void doubleClickLine(app::TextViewerDialog* viewer, int line) {
        QPlainTextEdit* text = viewer->textControl();
        const QTextBlock block = text->document()->findBlockByNumber(line);
        QTextCursor at(block);
        // cursorRect gives the place of the line's start in viewport coordinates; 4 pixels to the
        // right puts the click on the text. The viewport is the widget that receives the mouse
        // events, so the click goes there.
        const QPoint point = text->cursorRect(at).center() + QPoint(4, 0);
        QTest::mouseDClick(text->viewport(), Qt::LeftButton, {}, point);
    }
};

TEST_F(CompilerResultsViewer, MarksFindingsAndOpensTheTopicALineNames) {
    app::FolderWindow* w = openFolder();
    ASSERT_NE(w, nullptr);
    const std::unique_ptr<helpgen::HelpBuild> build = analysed(w);
    // Four lines to be numbered 0 to 3: a plain one, the Error for Alpha, the Warning for Beta,
    // and an indented summary whose words "error" and "warning" must not earn it a mark.
    const std::string results =
        "Compiling RES.HPJ\r\n" + finding(true, "RES.RTF, topic 1 'Alpha'", "bad") + "\r\n" +
        finding(false, "RES.RTF, topic 2 'Beta'", "jump to 'ZZ' has no topic") + "\r\n" +
        "  2 topics, 1 error, 1 warning; no errors in the middle\r\n";
    const auto hpo = file("RES.HPO", results);

    // The marks, and a double-click on a line that names nothing, which
    // leaves the viewer open.
    std::vector<LineMark> marks;
    std::vector<QString> symbols;
    bool boldTinted = true;
    // Starts as false, so the check after the dialog fails unless the lambda got as far as the
    // plain click.
    bool openAfterPlainClick = false;
    // Registered first, because showCompilerResults does not return until the viewer closes. What
    // the checks need is copied into locals while the viewer is open.
    whenModal([&](QWidget* modal) {
        auto* viewer = qobject_cast<app::TextViewerDialog*>(modal);
        // A failed ASSERT leaves only this lambda, not the test.
        ASSERT_NE(viewer, nullptr);
        for (int i = 0; i < 4; ++i) {
            marks.push_back(viewer->markedText()->markOf(i));
            symbols.push_back(app::MarkedTextEdit::symbolOf(marks.back()));
        }
        const auto extra = viewer->textControl()->extraSelections();
        // One selection for each finding, so two for these four lines; each must be bold and have
        // a background.
        boldTinted = extra.size() == 2;
        for (const auto& s : extra)
            boldTinted = boldTinted && s.format.fontWeight() == QFont::Bold &&
                         s.format.background().style() != Qt::NoBrush;
        EXPECT_GT(viewer->markedText()->marginWidth(), 0);
        doubleClickLine(viewer, 3);
        openAfterPlainClick = viewer->isVisible();
        doubleClickLine(viewer, 2);
    });
    EXPECT_EQ(app::showCompilerResults(*w, *build, "Help Compilation Results", hpo), 1);
    EXPECT_EQ(marks, (std::vector<LineMark>{LineMark::None, LineMark::Error, LineMark::Warning,
                                            LineMark::None}));
    EXPECT_TRUE(symbols[0].isEmpty());
    EXPECT_FALSE(symbols[1].isEmpty());
    EXPECT_FALSE(symbols[2].isEmpty());
    // Error and Warning must differ in their symbol too, not just in colour.
    EXPECT_NE(symbols[1], symbols[2]);
    EXPECT_TRUE(boldTinted);
    EXPECT_TRUE(openAfterPlainClick);
    ASSERT_EQ(topicEditors().size(), 1);
    EXPECT_EQ(topicEditors().front()->topicName(), "Beta");
    EXPECT_EQ(frame().mdiArea()->activeSubWindow(), topicEditors().front());
    EXPECT_EQ(topicEditors().front()->buffer().caret(), 0u);

    // Closed with OK, nothing opens; the plain viewer of other callers
    // marks nothing.
    whenModal(
        [&](QWidget* modal) { modal->findChild<QPushButton*>(QStringLiteral("1"))->click(); });
    EXPECT_EQ(app::showCompilerResults(*w, *build, "Results", hpo), 1);
    // Still the one editor from the double-click above.
    EXPECT_EQ(topicEditors().size(), 1);
    whenModal([&](QWidget* modal) {
        auto* viewer = static_cast<app::TextViewerDialog*>(modal);
        EXPECT_EQ(viewer->markedText()->markOf(1), LineMark::None);
        EXPECT_TRUE(viewer->textControl()->extraSelections().isEmpty());
        // With no topics to look up, even a line that names one must leave the viewer open.
        doubleClickLine(viewer, 1);
        EXPECT_TRUE(viewer->isVisible());
        // The viewer is still open here, and view() below returns only once it is closed.
        viewer->findChild<QPushButton*>(QStringLiteral("1"))->click();
    });
    EXPECT_EQ(app::TextViewerDialog::view(nullptr, "Results", hpo, ""), 1);
}

} // namespace
