// The attribute analysis over small folders: global options and their
// checks, the help topic table, HelpTopic fields, the missing-HelpTopic
// search, and where errors send the author.
#include "analysisfixture.h"
#include "core/helpgen/analysis/attributeanalysis.h"
#include "core/helpgen/analysis/reservedtopicnames.h"
#include "scriptedmessages.h"
#include "tempdir.h"

#include <gtest/gtest.h>

using namespace topicraft;
using namespace topicraft::testing;

namespace {

Topic attributes(std::string text, std::string name = "~HelpAttributes") {
    return {std::move(name), std::move(text)};
}

// The parameters go in unescaped, so callers supply the quotes and commas themselves.
std::string globals(const std::string& parameters) {
    return "GlobalHelpOptions { " + parameters + " }\n";
}

// Cancels at the n-th poll.
struct CancellingProgress : helpgen::IBuildProgress {
    int pollsLeft;
    // Phases and details share one list, in the order they are reported.
    std::vector<std::string> texts;
    explicit CancellingProgress(int polls) : pollsLeft(polls) {}
    void setPhase(std::string_view t) override { texts.emplace_back(t); }
    void setDetail(std::string_view t) override { texts.emplace_back(t); }
    // Counts down before comparing, so a start value of 0 cancels at the first poll and 2 lets two
    // polls pass. Once below zero it stays there, and later polls cancel as well.
    bool cancelled() override { return --pollsLeft < 0; }
};

} // namespace

TEST(AttributeAnalysis, WithoutStatementsEveryTopicHasARecordAndTheContentsTopicIsGenerated) {
    ScriptedMessages sink;
    // The two names with leading tildes are special topics and get no record. A name in braces is
    // an ordinary topic and gets one, with the braces kept in its title.
    AnalysisFixture f({{"Intro", ""}, {"~RtfMacros", ""}, {"~~GenIdFile txt", ""}, {"{Odd}", ""}});
    // The limit is far above what this small folder needs, so the object serves here only to
    // record the progress texts.
    CancellingProgress progress(1000);
    f.build().setProgress(&progress);
    ASSERT_TRUE(helpgen::analyzeAttributes(f.build()));
    EXPECT_EQ(progress.texts, (std::vector<std::string>{"Building internal table of attributes",
                                                        "Processing list of topics"}));
    const auto& entries = f.table().entries();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].name, "Intro");
    EXPECT_EQ(entries[1].def.title, "{Odd}");
    EXPECT_EQ(entries[2].name, "Contents");
    EXPECT_FALSE(entries[2].folderTopic);
    EXPECT_TRUE(f.table().contentsIsGenerated());
    // The generated Contents topic is last in the table but takes the first number, the default
    // start 256. The folder's topics follow in table order, which puts {Odd}, the second of them,
    // at 258.
    EXPECT_EQ(f.def("Contents").contextNumber, 256u);
    EXPECT_EQ(f.def("{Odd}").contextNumber, 258u);
    EXPECT_EQ(f.build().globals, helpgen::GlobalHelpOptions{});
}

TEST(AttributeAnalysis, ParseErrorsOpenTheTopicAtTheError) {
    ScriptedMessages sink;
    const std::string text = "HelpTopic \"A\" { }\n; not a statement\n";
    // The error sits in the second attribute topic, after a valid statement. The reported offset
    // must therefore count from the start of that topic's own text, here 18, and not from the
    // start of both texts together.
    AnalysisFixture f({attributes(""), attributes(text, "~HelpAttributes two"), {"A", ""}});
    sink.expect(msg::UnexpectedCharacters);
    EXPECT_FALSE(helpgen::analyzeAttributes(f.build()));
    ASSERT_EQ(f.opener.opened.size(), 1u);
    EXPECT_EQ(f.opener.opened[0].first, "~HelpAttributes two");
    EXPECT_EQ(f.opener.opened[0].second, offsetOf(text, ";"));
}

TEST(AttributeAnalysis, ASecondGlobalHelpOptionsInAnotherTopicIsRefused) {
    ScriptedMessages sink;
    AnalysisFixture f({attributes(globals("StartingContextNumber = \"10\"")),
                       attributes(globals("StartingContextNumber = \"20\""), "~helpattributes 2")});
    sink.expect(msg::OnlyOneInstance);
    EXPECT_FALSE(helpgen::analyzeAttributes(f.build()));
    ASSERT_EQ(f.opener.opened.size(), 1u);
    EXPECT_EQ(f.opener.opened[0].first, "~helpattributes 2");
}

TEST(AttributeAnalysis, StartingContextNumberMustBeDigitsFrom1To32767) {
    struct Case {
        const char* value;
        std::uint32_t start; // 0: message 211
    };
    // An empty value falls back to the default 256. Otherwise the whole value must be digits, so a
    // trailing letter or a leading blank is refused. The last value does not fit 32 bits and has
    // to be refused like any other number out of range.
    const Case cases[] = {{"", 256},    {"1", 1},   {"32767", 32767}, {"0", 0},
                          {"32768", 0}, {"12x", 0}, {" 12", 0},       {"99999999999", 0}};
    for (const Case& c : cases) {
        ScriptedMessages sink;
        AnalysisFixture f(
            {attributes(globals("StartingContextNumber = \"" + std::string(c.value) + "\"")),
             {"A", ""}});
        if (!c.start)
            sink.expect(msg::InvalidStartingNumber);
        ASSERT_EQ(helpgen::analyzeAttributes(f.build()), c.start != 0) << c.value;
        if (c.start) {
            EXPECT_EQ(f.def("Contents").contextNumber, c.start);
            // The range limits only the starting number: with 32767 accepted for Contents, topic A
            // gets 32768.
            EXPECT_EQ(f.def("A").contextNumber, c.start + 1);
        } else {
            EXPECT_EQ(sink.recorded()[0].text,
                      "'~HelpAttributes' -> Invalid StartingContextNumber '" +
                          std::string(c.value) + "'! Allowed range is 1 to 32767.");
            EXPECT_EQ(f.opener.opened.size(), 1u);
        }
    }
}

TEST(AttributeAnalysis, InchValuesBecomeTwipsWithTheFractionDropped) {
    struct Case {
        const char* value;
        int twips; // -1: message 354
    };
    // An inch is 1440 twips, so 0.25 gives 360. For 0.35 the result must be 504, although
    // multiplying in double precision lands just below it and cutting that product would give 503.
    // The upper limit is that of a signed 16-bit value: 22.75 gives 32760 and passes, while 23
    // would give 33120 and is refused. A leading point is accepted, but a lone point, a sign or a
    // decimal comma is not.
    const Case cases[] = {{"0.25", 360}, {"0.35", 504},    {"1", 1440}, {".5", 720},
                          {"0", 0},      {"22.75", 32760}, {"-1", -1},  {"1,5", -1},
                          {"abc", -1},   {".", -1},        {"23", -1}};
    for (const Case& c : cases) {
        ScriptedMessages sink;
        AnalysisFixture f(
            {attributes(globals("TabStopsInches = \"" + std::string(c.value) + "\""))});
        if (c.twips < 0)
            sink.expect(msg::InvalidParameterValue);
        ASSERT_EQ(helpgen::analyzeAttributes(f.build()), c.twips >= 0) << c.value;
        if (c.twips >= 0) {
            EXPECT_EQ(f.build().globals.tabStops, c.twips) << c.value;
            // Recorded separately because 0 is a valid tab stop value and so cannot stand for a
            // missing option.
            EXPECT_TRUE(f.build().globals.tabStopsGiven);
        } else {
            EXPECT_EQ(sink.recorded()[0].text,
                      "'~HelpAttributes' -> Invalid TabStopsInches value '" + std::string(c.value) +
                          "'!");
        }
    }
}

TEST(AttributeAnalysis, TwipsValuesWinOverInchValues) {
    ScriptedMessages sink;
    // The left margin is given both ways, 1 inch being 1440 twips, and the twips value 100 wins.
    // Twips values are also read more leniently than inches: the number at the front of "240 or
    // so" counts, and a value too large is lowered to 32767 where an inch value would be refused.
    AnalysisFixture f({attributes(
        globals("LeftMarginInches = \"1\", LeftMarginTwips = \"100\", RightMarginInches = \"0.5\", "
                "LineSpacingTwips = \"240 or so\", SpacingBeforeParasTwips = \"99999\""))});
    ASSERT_TRUE(helpgen::analyzeAttributes(f.build()));
    const helpgen::GlobalHelpOptions& g = f.build().globals;
    EXPECT_EQ(g.leftMargin, 100);
    EXPECT_EQ(g.rightMargin, 720);
    EXPECT_EQ(g.lineSpacing, 240);
    EXPECT_EQ(g.spacingBeforeParas, 32767); // held to the field, not wrapped
    EXPECT_FALSE(g.tabStopsGiven);
}

TEST(AttributeAnalysis, GlobalOptionTextsAndFlagsAreKept) {
    ScriptedMessages sink;
    AnalysisFixture f({attributes(
        globals("RTFBeforeTopicTitles = \"{\\b\", ContentsTopicName = \"Start here\", "
                "ApplyMarginsToTitles = \"yes\", CustomHpjFile = \"" +
                std::string(100, 'h') +
                "\", noKeywordsTitleForForcedPopups = \"Y\", ListBulletRtf = \"\\bullet\", "
                "NoTopicTitlesAtTop = \"no\", TopicNamesAreNotKeywords = \"y\""))});
    ASSERT_TRUE(helpgen::analyzeAttributes(f.build()));
    const helpgen::GlobalHelpOptions& g = f.build().globals;
    EXPECT_EQ(g.rtfBeforeTopicTitles, "{\\b");
    EXPECT_EQ(g.contentsTopicName, "Start here");
    EXPECT_EQ(f.table().contentsTopicName(), "Start here");
    // No topic in the folder has this name, so the generated contents topic takes it, together
    // with the first context number.
    EXPECT_EQ(f.def("Start here").contextNumber, 256u);
    EXPECT_TRUE(g.applyMarginsToTitles);
    // The value is cut to 79 of its 100 characters without a message.
    EXPECT_EQ(g.customHpjFile, std::string(79, 'h'));
    EXPECT_TRUE(g.noKeywordsTitleForForcedPopups);
    EXPECT_EQ(g.listBulletRtf, "\\bullet");
    EXPECT_FALSE(g.noTopicTitlesAtTop);
    EXPECT_TRUE(g.topicNamesAreNotKeywords);
}

TEST(AttributeAnalysis, ContentsTopicNameMustNotBeSpecial) {
    for (const char* name : {"~~Mine", "~rtfmacros x", ""}) {
        ScriptedMessages sink;
        // The check ignores case and a suffix after the special name, so "~rtfmacros x" is refused
        // just like the name itself.
        AnalysisFixture f(
            {attributes(globals("ContentsTopicName = \"" + std::string(name) + "\""))});
        sink.expect(msg::InvalidContentsTopic);
        EXPECT_FALSE(helpgen::analyzeAttributes(f.build())) << name;
        EXPECT_EQ(f.opener.opened.size(), 1u);
    }
}

TEST(AttributeAnalysis, AForcedCompilerMustBeAnExistingExeOrPif) {
    TempDir dir;
    // Two bytes are enough, as the accepted case shows: the check looks at the path and not for a
    // complete program.
    writeFileBytes(dir / "hcw.exe", "MZ");
    writeFileBytes(dir / "hc.com", "MZ");
    struct Case {
        std::string value;
        bool ok;
    };
    // The refused paths fail for different reasons: hc.com exists but has the wrong extension,
    // while missing.pif has a permitted extension but does not exist.
    const Case cases[] = {{(dir / "hcw.exe").string(), true},
                          {(dir / "HCW.EXE").string(), false}, // another file on Linux
                          {(dir / "hc.com").string(), false},
                          {(dir / "missing.pif").string(), false}};
    for (const Case& c : cases) {
        ScriptedMessages sink;
        AnalysisFixture f({attributes(globals("forceHelpCompilerToUse = \"" + c.value + "\""))});
        if (!c.ok)
            sink.expect(msg::InvalidForcedCompiler);
        EXPECT_EQ(helpgen::analyzeAttributes(f.build()), c.ok) << c.value;
        if (c.ok) {
            EXPECT_EQ(f.build().globals.forceHelpCompilerToUse, c.value);
        }
    }
}

TEST(AttributeAnalysis, UseNonScrollingTitlesWarnsAndGoesOn) {
    ScriptedMessages sink;
    AnalysisFixture f({attributes(globals("UseNonScrollingTitles = \"Yes\"") +
                                  "HelpTopic \"B\" { UseNonScrollingTitle = \"no\" }\n"),
                       {"A", ""},
                       {"B", ""}});
    // The message is only a warning, so the analysis still succeeds. The global option becomes the
    // default for A, while the HelpTopic statement of B overrides it with "no".
    sink.expect(msg::NonScrollingCaution);
    ASSERT_TRUE(helpgen::analyzeAttributes(f.build()));
    EXPECT_EQ(sink.recorded()[0].kind, platform::BoxKind::Warning);
    EXPECT_NE(sink.recorded()[0].text.find("properly. Topicraft Pro writes"), std::string::npos);
    EXPECT_NE(sink.recorded()[0].text.find("HelpTopic statement."), std::string::npos);
    EXPECT_TRUE(f.def("A").useNonScrollingTitle);
    EXPECT_FALSE(f.def("B").useNonScrollingTitle);
}

TEST(AttributeAnalysis, TopicNamesWithSemicolonOrTildeAreQuestioned) {
    {
        ScriptedMessages sink;
        AnalysisFixture f({{"a;b", ""}, {"~HelpAtributes", ""}, {"Z", ""}});
        // The semicolon message does not end the analysis, so the question about the second topic
        // still follows. Answering No to that question makes the analysis return false, and no
        // topic is opened.
        sink.expect(msg::SemicolonInTopicName)
            .expect(msg::MisspeltAttributeTopic, platform::ResultNo);
        EXPECT_FALSE(helpgen::analyzeAttributes(f.build()));
        EXPECT_EQ(sink.recorded()[1].caption, "Topicraft Pro Warning");
        EXPECT_TRUE(f.opener.opened.empty());
    }
    ScriptedMessages sink;
    AnalysisFixture f(std::vector<Topic>{{"~HelpAtributes", ""}, {"Z", ""}});
    sink.expect(msg::MisspeltAttributeTopic, platform::ResultYes);
    ASSERT_TRUE(helpgen::analyzeAttributes(f.build()));
    // After a Yes the topic is treated as an ordinary one. Its context string is the name in
    // capitals behind the prefix IDH_, with the tilde turned into an underscore.
    EXPECT_EQ(f.def("~HelpAtributes").contextString, "IDH__HELPATRIBUTES");
}

TEST(AttributeAnalysis, HelpTopicMustNameAHelpTopic) {
    // One name is not in the folder at all; the other is there but belongs to a special topic,
    // which cannot have a HelpTopic statement.
    for (const char* name : {"Missing", "~RtfMacros"}) {
        ScriptedMessages sink;
        const std::string text =
            "HelpTopic \"A\" { }\nHelpTopic \"" + std::string(name) + "\" { }\n";
        AnalysisFixture f({attributes(text), {"A", ""}, {"~RtfMacros", ""}});
        sink.expect(msg::InvalidTopicReference);
        EXPECT_FALSE(helpgen::analyzeAttributes(f.build())) << name;
        ASSERT_EQ(f.opener.opened.size(), 1u);
        // Only a lower bound is checked: the position must lie in the second statement or behind
        // it, not in the valid first one.
        EXPECT_GE(f.opener.opened[0].second, offsetOf(text, "HelpTopic \"" + std::string(name)));
    }
}

TEST(AttributeAnalysis, HelpTopicFieldsFillTheRecord) {
    ScriptedMessages sink;
    // The statement writes "topic a" for the topic "Topic A", so the lookup has to ignore case.
    // The global NoTopicTitlesAtTop is set so that the topic's own "n" has something to override.
    AnalysisFixture f({attributes(globals("NoTopicTitlesAtTop = \"yes\"") +
                                  "HelpTopic \"topic a\" { Keywords = \"one;t{w}o\", "
                                  "Macros = \"CloseWindow(\\`main')\", SkipIfTag = \"beta print\", "
                                  "SkipIfNotTag = \"" +
                                  std::string(40, 'x') +
                                  ";more\", VisibleJumpText = \"caf\xE9\", SkipMeansHide = \"y\", "
                                  "forcedPopup = \"Yes\", TopicNameIsNotAKeyword = \"y\", "
                                  "NoTopicTitleAtTop = \"n\", RTFBeforeTopicTitle = \"{\\i\", "
                                  "RTFAfterTopicTitle = \"}\", RTFReplaceTopicTitle = \"\\b x\", "
                                  "JumpWin = \"side\" }\n"),
                       {"Topic A", ""},
                       {"Other", ""}});
    ASSERT_TRUE(helpgen::analyzeAttributes(f.build()));
    const helpgen::THelpDef& a = f.def("Topic A");
    EXPECT_TRUE(a.hasHelpTopic);
    // Kept as written: the writers escape for their formats.
    EXPECT_EQ(a.keywords, "one;t{w}o");
    EXPECT_EQ(a.rare().macros, "CloseWindow(\\`main')");
    // A tag ends at the first blank, so "beta print" leaves "beta". The other tag is cut to 32 of
    // its 40 characters.
    EXPECT_EQ(a.rare().skipIfTag, "beta");
    EXPECT_EQ(a.rare().skipIfNotTag, std::string(32, 'x'));
    EXPECT_EQ(a.rare().visibleJumpText, "caf\xe9");
    EXPECT_TRUE(a.skipMeansHide);
    EXPECT_TRUE(a.forcedPopup);
    EXPECT_TRUE(a.topicNameIsNotAKeyword);
    EXPECT_FALSE(a.noTopicTitleAtTop);
    EXPECT_EQ(a.rare().rtfBeforeTitle, "{\\i");
    EXPECT_EQ(a.rare().rtfAfterTitle, "}");
    EXPECT_EQ(a.rare().rtfReplaceTitle, "\\b x");
    EXPECT_EQ(a.rare().jumpWin, "side");
    const helpgen::THelpDef& other = f.def("Other");
    EXPECT_FALSE(other.hasHelpTopic);
    EXPECT_TRUE(other.noTopicTitleAtTop); // the global default
    EXPECT_FALSE(other.keywords);
    EXPECT_FALSE(other.rare().visibleJumpText);
    // Without a visible jump text of its own, a topic falls back to its name.
    EXPECT_EQ(other.jumpText(), "Other");
}

TEST(AttributeAnalysis, KeywordsAreMeasuredOneByOneAfterEscaping) {
    struct Case {
        std::string keywords;
        bool ok;
    };
    std::string many;
    for (int i = 0; i < 200; ++i)
        many += "keyword" + std::to_string(i) + ";";
    // The limit is 255 characters for one keyword, not for the whole list. The third case has 255
    // as written, but its brace takes two once escaped, which makes 256. The last list is 2090
    // characters long and passes because its keywords are short; its closing semicolon does no
    // harm.
    const Case cases[] = {{std::string(255, 'k'), true},
                          {std::string(256, 'k'), false},
                          {"short;" + std::string(254, 'k') + "{", false}, // 256 once escaped
                          {many, true}};
    for (const Case& c : cases) {
        ScriptedMessages sink;
        AnalysisFixture f(
            {attributes("HelpTopic \"A\" { Keywords = \"" + c.keywords + "\" }\n"), {"A", ""}});
        if (!c.ok)
            sink.expect(msg::KeywordTooLong);
        EXPECT_EQ(helpgen::analyzeAttributes(f.build()), c.ok) << c.keywords.size();
        if (!c.ok) {
            // The message gives the statement in capitals and the topic in lower case, although
            // the source text has "HelpTopic" and "A".
            EXPECT_EQ(sink.recorded()[0].text.substr(0, 39),
                      "'~HelpAttributes' HELPTOPIC 'a': A keyw");
            EXPECT_EQ(f.opener.opened.size(), 1u);
        }
    }
}

TEST(AttributeAnalysis, MissingHelpTopicSearchStopsAfterTheTable) {
    ScriptedMessages sink;
    // This mode needs to know only which topics have a HelpTopic statement. The statements are
    // read, but context strings and browse data are left empty, as the last checks show.
    AnalysisFixture f({attributes("HelpTopic \"B\" { }\n"), {"A", ""}, {"B", ""}}, "HELP.QXN",
                      helpgen::BuildMode::MissingHelpTopics);
    CancellingProgress progress(1000);
    f.build().setProgress(&progress);
    ASSERT_TRUE(helpgen::analyzeAttributes(f.build()));
    EXPECT_EQ(progress.texts[1], "Analyzing HelpTopic statements");
    EXPECT_FALSE(f.def("A").hasHelpTopic);
    EXPECT_TRUE(f.def("B").hasHelpTopic);
    EXPECT_EQ(f.def("A").contextString, "");
    EXPECT_EQ(f.def("A").browse, "");
}

TEST(AttributeAnalysis, CancellingStopsTheAnalysisAtAnyPoll) {
    const std::vector<Topic> topics{
        attributes("HelpTopic \"A\" { }\nHelpTopic \"B\" { }\nListBrowseGroup { \"A\" }\n"),
        {"A", ""},
        {"B", ""}};
    int polls = 0;
    {
        ScriptedMessages sink;
        AnalysisFixture f(topics);
        // A first run with a limit it cannot reach measures how many polls a full analysis makes.
        // The difference between the limit and what is left is that count.
        CancellingProgress counting(1 << 20);
        f.build().setProgress(&counting);
        ASSERT_TRUE(helpgen::analyzeAttributes(f.build()));
        polls = (1 << 20) - counting.pollsLeft;
    }
    // Guards the loop below, which would pass without testing anything if the analysis hardly
    // polled.
    ASSERT_GE(polls, 6); // topics, statements, browse groups
    // Each run stops at a different poll, from the first to the last. A cancelled analysis returns
    // false, but it is not an error of the author's, so no message is scripted and no topic may be
    // opened.
    for (int at = 0; at < polls; ++at) {
        ScriptedMessages sink;
        AnalysisFixture f(topics);
        CancellingProgress progress(at);
        f.build().setProgress(&progress);
        EXPECT_FALSE(helpgen::analyzeAttributes(f.build())) << at;
        EXPECT_TRUE(f.opener.opened.empty());
    }
}

TEST(FolderTopicNames, OnlyOrdinaryTopicsOfTheFolderInAnyCase) {
    AnalysisFixture f({{"Topic A", ""}, {"~RtfMacros", ""}, {"~~GenIdFile h", ""}});
    const helpgen::FolderTopicNames names(f.build().folder());
    EXPECT_TRUE(names.isHelpTopicName("topic a"));
    EXPECT_FALSE(names.isHelpTopicName("~rtfmacros"));
    EXPECT_FALSE(names.isHelpTopicName("~~GenIdFile h"));
    // The whole name has to match; the beginning of "Topic A" is not enough.
    EXPECT_FALSE(names.isHelpTopicName("Topic"));
}
