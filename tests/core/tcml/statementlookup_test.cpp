/*
 * Checks how a StatementParser stores statements and answers questions about them: by selected
 * type and index, by type and name, and through a current instance. Further tests load the
 * built-in schemas and macros, feed the parser from sources that fail, throw or are cancelled, and
 * use locateHelpTopic() to find where a statement stands. Lookups depend on what was loaded
 * before, as types come from a schema text and instances from the statements that follow it.
 * Several lookups answer with texts such as #invalid# and #null# in place of a value, so callers
 * have to tell these apart from real ones.
 */
#include "core/base/ansi.h"
#include "core/base/messageservice.h"
#include "core/tcml/builtintexts.h"
#include "scriptedmessages.h"
#include "tcmlfixture.h"

#include <gtest/gtest.h>
#include <new>
#include <set>
#include <string>
#include <vector>

using namespace topicraft;
using topicraft::tcml::IStatementSource;
using topicraft::tcml::StatementParser;
using topicraft::testing::kTopic;
using topicraft::testing::lastText;
using topicraft::testing::loadSchemas;
using topicraft::testing::parseTopic;
using topicraft::testing::ScriptedMessages;

namespace {

// Adds nothing to its base; the separate suite keeps these tests free of the statements that
// StatementLookup loads.
class StatementSources : public topicraft::testing::SchemaParserTest {};

// The first and the last statement have no name; the first is later found as globalhelpoptions1.
// Alpha gives no forcedPopup and Beta no Keywords, which leaves gaps for the defaults to fill.
constexpr const char* kStatements =
    "GlobalHelpOptions { ContentsTopicName = \"Start\" }\r\n"
    "HelpTopic \"Alpha\" { Keywords = \"a;b\" }\r\n"
    "HelpTopic \"Beta\" { forcedPopup = \"yes\" }\r\n"
    "ListBrowseGroup \"Tour\" { \"Alpha\", \"Beta\", \"Gamma\" }\r\n"
    "ListBrowseGroup { \"Beta\" }\r\n";

class StatementLookup : public topicraft::testing::SchemaParserTest {
protected:
    void SetUp() override {
        // This override replaces the base set-up, which therefore has to be called here, before
        // the statements are parsed.
        SchemaParserTest::SetUp();
        ASSERT_TRUE(parseTopic(parser, kStatements));
    }
};

TEST_F(StatementLookup, ValueAtFallsBackToTheDefault) {
    parser.selectType("HELPTOPIC");
    ASSERT_EQ(parser.instanceCount(), 2u);
    // Instance names come back in lower case, while values such as "yes" keep their spelling.
    EXPECT_EQ(parser.instanceName(1), "beta");
    // Starts as true so that the next call has to clear it.
    bool fromDefault = true;
    EXPECT_EQ(parser.valueAt(0, "Keywords", &fromDefault), "a;b");
    EXPECT_FALSE(fromDefault);
    EXPECT_EQ(parser.valueAt(0, "forcedPopup", &fromDefault), "NO");
    EXPECT_TRUE(fromDefault);
    EXPECT_EQ(parser.valueAt(1, "forcedpopup"), "yes");
    // Only indexes 0 and 1 exist. An invalid lookup clears the flag too, so false alone does not
    // mean that the statement gave the value.
    EXPECT_EQ(parser.valueAt(2, "keywords", &fromDefault), "#invalid#");
    EXPECT_FALSE(fromDefault);
    EXPECT_EQ(parser.valueAt(0, "colour"), "#invalid#");
    EXPECT_EQ(parser.instanceName(2), "#invalid#");
    parser.selectType("nosuchtype");
    EXPECT_EQ(parser.instanceCount(), 0u);
    EXPECT_EQ(parser.valueAt(0, "keywords"), "#invalid#");
}

TEST_F(StatementLookup, ValueOfTellsAbsentFromEmptyAndInvalid) {
    EXPECT_EQ(parser.valueOf("HelpTopic", "ALPHA", "keywords"), "a;b");
    // Alpha exists but gives no macros, so the empty default comes back; gamma does not exist,
    // which gives nullopt. An unknown parameter or type gives the text #invalid# instead, so a
    // caller that tests only for nullopt would take it for a value.
    EXPECT_EQ(parser.valueOf("helptopic", "alpha", "macros"), "");
    EXPECT_EQ(parser.valueOf("helptopic", "gamma", "macros"), std::nullopt);
    EXPECT_EQ(parser.valueOf("helptopic", "alpha", "colour"), "#invalid#");
    EXPECT_EQ(parser.valueOf("nosuchtype", "alpha", "keywords"), "#invalid#");
    EXPECT_EQ(parser.defaultValue("RtfFont", "FontNumber"), "-1");
    // #null# answers for a parameter that exists, #invalid# for one that the type does not have.
    EXPECT_EQ(parser.defaultValue("rtffont", "fontname"), "#null#");
    EXPECT_EQ(parser.defaultValue("rtffont", "colour"), "#invalid#");
}

TEST_F(StatementLookup, CurrentValueOfTheSelectedInstance) {
    parser.selectInstance("GlobalHelpOptions", "globalhelpoptions1");
    EXPECT_EQ(parser.currentValue("ContentsTopicName"), "Start");
    EXPECT_EQ(parser.currentValue("ApplyMarginsToTitles"), "NO");
    parser.selectInstance("HelpTopic", "nobody");
    EXPECT_EQ(parser.currentValue("forcedpopup"), "NO"); // the default without an instance
    EXPECT_EQ(parser.currentValue("colour"), "#invalid#");
    // With an unknown type there is no default to fall back on, unlike with an unknown instance.
    parser.selectInstance("nosuchtype", "x");
    EXPECT_EQ(parser.currentValue("forcedpopup"), "#invalid#");
}

TEST_F(StatementLookup, SetValueAndRemoveInstance) {
    // Alpha was parsed without Macros, so this adds a value, while setting the keywords below
    // replaces one.
    EXPECT_TRUE(parser.setValue("HelpTopic", "Alpha", "Macros", "m()"));
    EXPECT_EQ(parser.valueOf("helptopic", "alpha", "macros"), "m()");
    EXPECT_TRUE(parser.setValue("helptopic", "alpha", "keywords", "c"));
    EXPECT_EQ(parser.valueOf("helptopic", "alpha", "keywords"), "c");
    // setValue() creates neither an instance nor a parameter; an unknown name of either kind is
    // refused.
    EXPECT_FALSE(parser.setValue("helptopic", "gamma", "keywords", "c"));
    EXPECT_FALSE(parser.setValue("helptopic", "alpha", "colour", "red"));
    EXPECT_EQ(parser.valueOf("helptopic", "gamma", "keywords"), std::nullopt);

    // Makes alpha current before it is removed, so that the check of currentValue() below would
    // notice a selection left behind.
    parser.selectInstance("helptopic", "alpha");
    EXPECT_TRUE(parser.removeInstance("HelpTopic", 0));
    // After the first removal beta has moved to index 0, so index 1 is out of range.
    EXPECT_FALSE(parser.removeInstance("helptopic", 1));
    EXPECT_EQ(parser.instanceCount("helptopic"), 1u);
    EXPECT_EQ(parser.valueOf("helptopic", "alpha", "keywords"), std::nullopt);
    EXPECT_EQ(parser.valueOf("helptopic", "beta", "forcedpopup"), "yes");
    EXPECT_EQ(parser.currentValue("keywords"), ""); // the removed one is no longer current
    // The single GlobalHelpOptions may be given again once removed.
    EXPECT_TRUE(parser.removeInstance("globalhelpoptions", 0));
    EXPECT_TRUE(parseTopic(parser, "GlobalHelpOptions \"G\" { }"));
}

TEST_F(StatementLookup, ListEntriesInOrder) {
    parser.selectType("ListBrowseGroup");
    ASSERT_EQ(parser.instanceCount(), 2u);
    // The entries can also be reached as numbered parameters such as item3, with their count in
    // numitems.
    EXPECT_EQ(parser.listItems(0), (std::vector<std::string>{"Alpha", "Beta", "Gamma"}));
    EXPECT_EQ(parser.listItems(1), (std::vector<std::string>{"Beta"}));
    EXPECT_EQ(parser.valueAt(1, "numitems"), "1");
    // Entry names seen once are parameters of the type from then on.
    bool fromDefault = false;
    // Tour has three entries, which made item3 known to the type, so the group with one entry gets
    // its default. No list has a fourth entry, so item4 is invalid.
    EXPECT_EQ(parser.valueAt(1, "item3", &fromDefault), "#null#");
    EXPECT_TRUE(fromDefault);
    EXPECT_EQ(parser.valueAt(1, "item4"), "#invalid#");
    EXPECT_TRUE(parser.listItems(2).empty());
    // numitems limits the list without removing entries: 0 hides all three, and 7 brings back the
    // three that exist rather than padding to seven.
    EXPECT_TRUE(parser.setValue("listbrowsegroup", "tour", "numitems", "0"));
    EXPECT_TRUE(parser.listItems(0).empty());
    EXPECT_TRUE(parser.setValue("listbrowsegroup", "tour", "numitems", "7"));
    EXPECT_EQ(parser.listItems(0).size(), 3u);
}

TEST_F(StatementLookup, OriginOfAnInstance) {
    parser.selectType("helptopic");
    const auto origin = parser.instanceOrigin(1);
    ASSERT_TRUE(origin);
    EXPECT_EQ(origin->context, kTopic);
    const std::string text = kStatements;
    // The offset lies right behind the closing quote: 6 is the length of "Beta" with its two
    // quotes. The brace in the search text tells the HelpTopic statement from the list entries of
    // the same name.
    EXPECT_EQ(origin->offset, text.find("\"Beta\" {") + 6);
    EXPECT_FALSE(parser.instanceOrigin(2));
}

TEST(BuiltinTexts, SchemaTypesAndTheBuiltinRtfMacros) {
    ScriptedMessages sink;
    // Types belong to the parser that loaded them, so rtfmacro must stay unknown to this one and
    // gets a second parser below.
    StatementParser attributes;
    ASSERT_TRUE(attributes.loadText(tcml::helpAttributesSchema(), "Internal Execute"));
    for (const char* type : {"globalhelpoptions", "listbrowsegroup", "helptopic"})
        EXPECT_TRUE(attributes.hasType(type)) << type;
    EXPECT_EQ(attributes.defaultValue("globalhelpoptions", "contentstopicname"), "Contents");
    EXPECT_EQ(attributes.defaultValue("helptopic", "jumpwin"), "");
    EXPECT_FALSE(attributes.hasType("rtfmacro"));

    StatementParser rtf;
    ASSERT_TRUE(rtf.loadText(tcml::rtfMacrosSchema(), "Internal Execute"));
    // Needs the schema loaded just before, since these statements are instances of its types.
    ASSERT_TRUE(rtf.loadText(tcml::builtinRtfMacros(), "Internal Execute"));
    // The counts are exact, so adding or removing a built-in font or macro means changing them
    // here.
    EXPECT_EQ(rtf.instanceCount("rtffont"), 3u);
    EXPECT_EQ(rtf.instanceCount("rtfmacro"), 31u);
    EXPECT_EQ(rtf.valueOf("rtffont", "qxnuserdefault", "fontname"), "Times New Roman");
    EXPECT_EQ(rtf.valueOf("rtffont", "qxnfontbullets", "fontnumber"), "-1");
    EXPECT_EQ(rtf.valueOf("rtfmacro", "bold", "rtfbeforetext"), "{\\b");
    EXPECT_EQ(rtf.valueOf("rtfmacro", "bold", "rtfifnotext"), "\\b ");
    EXPECT_EQ(rtf.valueOf("rtfmacro", "wcolordarkgray", "rtfbeforetext"), "{\\cf15");
    EXPECT_EQ(rtf.valueOf("rtfmacro", "button", "rtfafterText"), "\\}");
    EXPECT_EQ(rtf.valueOf("rtfmacro", "button", "rtfifnotext"), "");
    EXPECT_EQ(rtf.valueOf("rtfmacro", "wnowrapoff", "rtfbeforetext"), "[~wpard]");
    EXPECT_EQ(rtf.valueOf("rtfmacro", "wparaleft", "notextcommand"), "Y");
    EXPECT_EQ(rtf.valueOf("rtfmacro", "italic", "insertblankbeforetext"), "YES");
    EXPECT_EQ(rtf.defaultValue("definewin", "directsizevals"), "(653,102,360,600)");
    for (const char* type : {"definewin", "helpmacro", "jumptocontext", "reftocontext"})
        EXPECT_TRUE(rtf.hasType(type)) << type;
}

// A topic reader that fails or runs out of memory on request.
class FailingSource : public IStatementSource {
public:
    Status openStatus = Status::Ok;
    // Number of good lines before readLine() fails. The default is already past 0, so lines just
    // keep coming; a test whose open() succeeds has to set a count.
    int linesBeforeFailure = -1;
    Status failure = Status::Failed;
    // Takes precedence over failure once the count is used up.
    bool throwBadAlloc = false;

    Status open() override { return openStatus; }
    Status readLine(std::string& line) override {
        // Compared before it is decreased: with 1 the first call sees 1 and delivers a line, the
        // second sees 0 and fails. The count is then -1, so a further call would deliver lines
        // again.
        if (linesBeforeFailure-- == 0) {
            if (throwBadAlloc)
                throw std::bad_alloc();
            return failure;
        }
        line = "HelpTopic \"A\" {}\r\n";
        return Status::Ok;
    }
    // The message for a failed open ends with this name.
    std::string fileName() const override { return "/tmp/scratch/T0001.TMP"; }
};

TEST_F(StatementSources, OpenAndReadFailuresAreReportedWithoutAnErrorPosition) {
    FailingSource cannotOpen;
    cannotOpen.openStatus = IStatementSource::Status::Failed;
    sink.expect(msg::CantOpenFile);
    EXPECT_FALSE(parser.loadTopic(cannotOpen, "~HelpAttributes"));
    EXPECT_EQ(lastText(sink), "Can not open ~HelpAttributes file: /tmp/scratch/T0001.TMP");
    EXPECT_FALSE(parser.hasError());

    FailingSource reported;
    reported.openStatus = IStatementSource::Status::Reported;
    EXPECT_FALSE(parser.loadTopic(reported, "~HelpAttributes")); // its own message only

    FailingSource breaksOff;
    // One line arrives, then the read fails. This gives the same message as a failed open, and
    // hasError() stays false because no place in the text is to blame.
    breaksOff.linesBeforeFailure = 1;
    sink.expect(msg::CantOpenFile);
    EXPECT_FALSE(parser.loadTopic(breaksOff, "~HelpAttributes"));
    EXPECT_FALSE(parser.hasError());
}

TEST_F(StatementSources, MemoryShortageIsMessageFive) {
    FailingSource source;
    // The very first read throws. loadTopic() has to turn the exception into a message and a false
    // result, so that it does not reach the caller.
    source.linesBeforeFailure = 0;
    source.throwBadAlloc = true;
    sink.expect(msg::MemoryShortage);
    EXPECT_FALSE(parser.loadTopic(source, "~HelpAttributes"));
    EXPECT_FALSE(parser.hasError());
}

TEST_F(StatementSources, CancelStopsBeforeTheNextStatement) {
    int asked = 0;
    tcml::MemoryStatementSource source("HelpTopic \"A\" {}\r\nHelpTopic \"\" {}");
    // The callback is asked before each statement: the first answer is false and lets A in, the
    // second stops the load. A stays stored although loadTopic() returns false.
    EXPECT_FALSE(parser.loadTopic(source, kTopic, [&] { return ++asked == 2; }));
    EXPECT_FALSE(parser.hasError());
    EXPECT_EQ(parser.instanceCount("helptopic"), 1u);
}

// Plays a topic folder with two known names. They must be kept in lower case because the lookup
// lowers the name it is given, which is how BETA matches beta.
class FolderNames : public tcml::IHelpTopicNames {
public:
    bool isHelpTopicName(std::string_view name) const override {
        return m_names.count(ansi::lower(name)) > 0;
    }
    std::set<std::string> m_names{"alpha", "beta"};
};

TEST(HelpTopicLocator, FindsTheWantedStatementAndStops) {
    ScriptedMessages sink;
    StatementParser parser;
    FolderNames folder;
    // Damaged statements do not stop the search; only HelpTopic names count.
    const std::string text = "RtfMacro bad-name {\r\n  HelpTopic \"Alpha\" {}\r\n; junk\r\n"
                             "HelpTopic \"BETA\" { Keywords = \"x\" }\r\nHelpTopic \"\"";
    tcml::MemoryStatementSource source(text);
    // The search ends at BETA, so the unfinished statement at the end of the text must not matter.
    EXPECT_TRUE(parser.locateHelpTopic(source, "~HelpAttributes 1", folder, "beta"));
    const auto found = parser.lookupLocated("Beta");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->topic, "~HelpAttributes 1");
    // As with instanceOrigin(), the offset is the position behind the closing quote.
    EXPECT_EQ(found->offset, text.find("\"BETA\"") + 6);
    // Alpha was passed on the way but not recorded, because a wanted name limits the record to
    // that one.
    EXPECT_FALSE(parser.lookupLocated("alpha"));
}

TEST(HelpTopicLocator, RecordsEveryStatementWhenNoneIsWanted) {
    ScriptedMessages sink;
    StatementParser parser;
    FolderNames folder;
    tcml::MemoryStatementSource first("HelpTopic \"Alpha\" {} GlobalHelpOptions {}");
    // An empty wanted name records the HelpTopic statements, but not GlobalHelpOptions.
    EXPECT_TRUE(parser.locateHelpTopic(first, "~HelpAttributes 1", folder, ""));
    EXPECT_TRUE(parser.lookupLocated("alpha"));
    EXPECT_FALSE(parser.lookupLocated("~~GlobalHelpOptions"));
    // The same parser is used, so the names from the first topic are still known. The name beta is
    // new and gets recorded; ALPHA then meets the earlier alpha, as case is ignored, and makes the
    // call fail. What was recorded before the error stays.
    tcml::MemoryStatementSource second("HelpTopic \"beta\" {}\r\nHelpTopic \"ALPHA\" {}");
    sink.expect(msg::HelpTopicAlreadyDefined);
    EXPECT_FALSE(parser.locateHelpTopic(second, "~HelpAttributes 2", folder, ""));
    EXPECT_EQ(lastText(sink), "Error found in '~HelpAttributes 2' definitions: "
                              "HelpTopic statement for 'alpha' is already defined!");
    EXPECT_TRUE(parser.lookupLocated("beta"));
    EXPECT_TRUE(parser.hasError());
}

TEST(HelpTopicLocator, GlobalOptionsAndBadNames) {
    ScriptedMessages sink;
    StatementParser parser;
    FolderNames folder;
    const std::string text = "HelpTopic \"Alpha\" {}\r\nGlobalHelpOptions { }";
    tcml::MemoryStatementSource global(text);
    EXPECT_TRUE(parser.locateHelpTopic(global, "~HelpAttributes", folder, "~~GlobalHelpOptions"));
    ASSERT_TRUE(parser.lookupLocated("~~globalhelpoptions"));
    // There is no quoted name here, so the offset follows the opening brace: the text ends in "{
    // }", and size - 2 is the blank after the brace.
    EXPECT_EQ(parser.lookupLocated("~~globalhelpoptions")->offset, text.size() - 2);

    tcml::MemoryStatementSource unquoted("HelpTopic Alpha {}");
    sink.expect(msg::HelpTopicNameExpected);
    EXPECT_FALSE(parser.locateHelpTopic(unquoted, "~HelpAttributes", folder, "alpha"));
    EXPECT_EQ(lastText(sink), "Error found in '~HelpAttributes' definitions: A "
                              "double-quoted topic name is expected after HelpTopic "
                              "keyword.");
    // The keyword and its blank take positions 0 to 9, so 10 is the A where the quote was
    // expected.
    EXPECT_EQ(parser.errorPosition(), 10u);
    // A name is checked against the folder even when another one is wanted, so an unknown name
    // ends the search with an error.
    tcml::MemoryStatementSource unknown("HelpTopic \"Gamma\" {}");
    sink.expect(msg::InvalidDefinedTopicName);
    EXPECT_FALSE(parser.locateHelpTopic(unknown, "~HelpAttributes", folder, "alpha"));
    EXPECT_EQ(lastText(sink), "Error found in '~HelpAttributes' definitions: "
                              "Unrecognized or invalid topic name 'gamma'!");
}

} // namespace
