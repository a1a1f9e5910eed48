/*
 * Feeds topic texts and MACRO definitions to StatementParser and checks the stored values, the
 * message shown and the error position. A parser must hold the type definitions before a topic can
 * use them, so most tests load the built-in schemas first and then parse topics against them. The
 * table tests build a new parser and message sink for each row, so rows cannot disturb one
 * another. The fixture tests instead keep one parser through several parses, because instances
 * already read stay in it and take part in later name checks.
 */
#include "core/base/messageservice.h"
#include "scriptedmessages.h"
#include "tcmlfixture.h"

#include <gtest/gtest.h>
#include <string>

using namespace topicraft;
using topicraft::tcml::StatementParser;
using topicraft::testing::kTopic;
using topicraft::testing::lastText;
using topicraft::testing::loadSchemas;
using topicraft::testing::parseTopic;
using topicraft::testing::ScriptedMessages;

namespace {

// The three fixtures add nothing to their base and only group the tests by subject. GoogleTest
// makes a new fixture object for each test, so parser and sink start fresh. SetUp loads the
// schemas, and if an ASSERT in there fails, the test body is not run.
class StatementParserErrors : public topicraft::testing::SchemaParserTest {};
class StatementParserTokens : public topicraft::testing::SchemaParserTest {};
class StatementParserNames : public topicraft::testing::SchemaParserTest {};

// A topic text whose statements all succeed, and one value they must give.
struct ValueCase {
    // Shown by SCOPED_TRACE when a check in this row fails, since the line of the check is the
    // same for the whole table.
    const char* rule;
    const char* text;
    // Type, instance and parameter together are the lookup key for valueOf. The rows give them in
    // lower case, as the parser reports names, whatever capitals the text uses.
    const char* type;
    // For a nameless statement this is the generated name, the type name plus a number, such as
    // jumptocontext1.
    const char* instance;
    const char* parameter;
    // Compared exactly: names lose their capitals, values keep theirs.
    const char* value;
};

// The rows use several types because types differ in their rules: HelpTopic takes a quoted name,
// RtfFont, RtfMacro and DefineWin an identifier, and a list gives its entries as item1, item2 and
// its count as numitems. In the accented name the hex escape ends at the N because N is no hex
// digit; a following digit or a letter from A to F would be read as part of the escape.
const ValueCase kValueCases[] = {
    {"names and parameters in any case", "hElPtOpIc \"Topic ONE\" { CONTEXTSTRING = \"X1\" }",
     "HelpTopic", "topic one", "contextstring", "X1"},
    {"quoted texts in a row form one value",
     "HelpTopic \"A\" { Keywords = \"one;\" \"two;\"\r\n   \"three\" }", "helptopic", "a",
     "keywords", "one;two;three"},
    {"doubled quote stands for one", "HelpTopic \"A\" { Keywords = \"say \"\"hi\"\"\" }",
     "helptopic", "a", "keywords", "say \"hi\""},
    {"slashes, braces and backslashes belong to a quoted text",
     "RtfMacro b2 { RTFBeforeText = \"{\\b // x}\" }", "rtfmacro", "b2", "rtfbeforetext",
     "{\\b // x}"},
    {"comment lines between braces",
     "HelpTopic \"A\" {\r\n  // Keywords = \"no\",\r\n Keywords = \"k\" // after\r\n}", "helptopic",
     "a", "keywords", "k"},
    {"a line end inside a quoted text ends it and belongs to it",
     "HelpTopic \"A\" { Keywords = \"ab\r\n, Macros = \"m\" }", "helptopic", "a", "keywords",
     "ab\r\n"},
    {"a semicolon is an ordinary character in a value", "HelpTopic \"A\" { Keywords = \";k\" }",
     "helptopic", "a", "keywords", ";k"},
    {"empty quoted value", "HelpTopic \"A\" { Keywords = \"\" }", "helptopic", "a", "keywords", ""},
    {"yes/no value needs only its first letter", "HelpTopic \"A\" { forcedPopup = \"nope\" }",
     "helptopic", "a", "forcedpopup", "nope"},
    {"parameter left out gives the default", "HelpTopic \"A\" { }", "helptopic", "a",
     "skipmeanshide", "NO"},
    {"identifier names are lower-cased", "RtfFont MyFont { FontName = \"Arial\" }", "rtffont",
     "myfont", "fontname", "Arial"},
    {"accented letters belong to identifiers and change case",
     "RtfFont GR\xDCN { FontName = \"x\" }", "rtffont", "gr\xfcn", "fontname", "x"},
    {"DefineWin name of exactly 8 characters", "DefineWin abcdefgh { title = \"T\" }", "definewin",
     "abcdefgh", "title", "T"},
    {"nameless statement of an optional-name type",
     "JumpToContext { ContextString = \"c\", VisibleText = \"v\" }", "jumptocontext",
     "jumptocontext1", "contextstring", "c"},
    {"list entries", "ListBrowseGroup \"G\" { \"a\", \"b\" }", "listbrowsegroup", "g", "item2",
     "b"},
    {"list count", "ListBrowseGroup \"G\" { \"a\", \"b\" }", "listbrowsegroup", "g", "numitems",
     "2"},
};

// Walks the table with one parse per row. The row's text must parse without error before its one
// value is looked up.
TEST(StatementParserRules, EachRuleGivesItsValue) {
    for (const auto& c : kValueCases) {
        SCOPED_TRACE(c.rule);
        // Made before the schemas are loaded, so it is in place for the loading as well as for the
        // topic. No message is expected in these rows.
        ScriptedMessages sink;
        StatementParser parser;
        loadSchemas(parser);
        // ASSERT leaves the whole test, not just this row, so the rows after a text that fails to
        // parse are not tried.
        ASSERT_TRUE(parseTopic(parser, c.text));
        EXPECT_FALSE(parser.hasError());
        // Wrapping the expected value in std::string makes this a comparison of characters, not of
        // pointers.
        EXPECT_EQ(parser.valueOf(c.type, c.instance, c.parameter), std::string(c.value));
    }
}

// A topic text that stops at its first error: the message, its text, and
// the error position, marked by ^ in the text (the mark is taken out).
struct ErrorCase {
    const char* rule;
    // Must contain a ^, and the first one is taken as the mark. A later one would stay in the text
    // and reach the parser.
    const char* text;
    // The message id the sink is told to expect. Several rows share an id, MissingToken above all,
    // and differ only in the text.
    int id;
    // The full text after its arguments are filled in. It begins with the context given to
    // parseTopic, here kTopic, and shows names in lower case.
    const char* message;
};

// The mark shows which token is blamed. For a value without quotes, HelpTopic "A" { Keywords = ^x
// }, it is the x at offset 27. When the text ends after a value, the position goes back to that
// value's opening quote, also 27; when it ends after a comma, the position is the end of the text,
// 31. In the row for MACRO without a name, the message quotes the whole line with its indent,
// while the position, 14, is that of the quoted text.
const ErrorCase kErrorCases[] = {
    {"a line beginning with a semicolon", "HelpTopic \"A\" {}\r\n^; note",
     msg::UnexpectedCharacters, "~HelpAttributes Main: Unexpected characters found!"},
    {"a keyword with a hyphen", "^Help-Topic \"A\" {}", msg::UnexpectedCharacters,
     "~HelpAttributes Main: Unexpected characters found!"},
    {"a quoted text where a keyword belongs", "^\"A\" {}", msg::UnexpectedCharacters,
     "~HelpAttributes Main: Unexpected characters found!"},
    {"unknown keyword", "^HelpTopics \"A\" {}", msg::NotRecognized,
     "~HelpAttributes Main : macro 'helptopics' not recognized!"},
    {"MACRO in a topic", "MACRO ^MyType { a }", msg::InvalidMacroName,
     "~HelpAttributes Main : Invalid macro name 'mytype'! User-defined Macro names must begin "
     "with $."},
    {"MACRO without a name", "// x\r\n  MACRO ^\"x\" { a }\r\nHelpTopic \"B\" {}",
     msg::InvalidStatementLine, "~HelpAttributes Main : Invalid statement '  MACRO \"x\" { a }'"},
    {"second GlobalHelpOptions", "GlobalHelpOptions { }\r\n^GlobalHelpOptions { }",
     msg::OnlyOneInstance,
     "~HelpAttributes Main : Only one instance of macro 'globalhelpoptions' is allowed!"},
    {"optional quoted name given as identifier", "GlobalHelpOptions ^Opts { }",
     msg::BraceOrStringExpected,
     "~HelpAttributes Main : Either open braces or a quoted string is expected after "
     "globalhelpoptions."},
    {"required quoted name given as identifier", "HelpTopic ^Alpha { }", msg::StringExpected,
     "~HelpAttributes Main : A quoted string is expected after helptopic."},
    {"required quoted name missing", "HelpTopic ^{ }", msg::StringExpected,
     "~HelpAttributes Main : A quoted string is expected after helptopic."},
    {"DefineWin name as quoted text", "DefineWin ^\"w\" { }", msg::IdentifierExpected,
     "~HelpAttributes Main : An identifier is expected after definewin."},
    {"RtfMacro name with a hyphen", "RtfMacro ^my-bold { }", msg::IdentifierExpected,
     "~HelpAttributes Main : An identifier is expected after rtfmacro."},
    {"DefineWin name of 10 letters", "DefineWin ^abcdefghij { }", msg::IdentifierTooLong8,
     "~HelpAttributes Main : Identifier too long after definewin. Use maximum 8 characters."},
    {"empty quoted name", "HelpTopic ^\"\" { }", msg::NonEmptyStringExpected,
     "~HelpAttributes Main : A non-empty quoted string is expected after helptopic."},
    {"same name in other capitals", "HelpTopic \"Alpha\" {}\r\nHELPTOPIC ^\"ALPHA\" {}",
     msg::DuplicateInstance, "~HelpAttributes Main : Duplicate helptopic 'alpha' specified!"},
    {"unknown parameter", "HelpTopic \"A\" { ^Colour = \"red\" }", msg::UnrecognizedParameter,
     "~HelpAttributes Main : helptopic 'a' -> Unrecognized parameter 'colour'!"},
    {"parameter name cut to 32 characters",
     "HelpTopic \"A\" { ^ContextStringContextStringContextString = \"x\" }",
     msg::UnrecognizedParameter,
     "~HelpAttributes Main : helptopic 'a' -> Unrecognized parameter "
     "'contextstringcontextstringcontex'!"},
    {"equals sign missing", "HelpTopic \"A\" { Keywords ^\"x\" }", msg::MissingToken,
     "~HelpAttributes Main : helptopic 'a' -> missing '=' detected!"},
    {"value not quoted", "HelpTopic \"A\" { Keywords = ^x }", msg::MissingToken,
     "~HelpAttributes Main : helptopic 'a' -> missing 'quoted text value' detected!"},
    {"comma missing", "HelpTopic \"A\" { Keywords = \"x\" ^Macros = \"y\" }", msg::MissingToken,
     "~HelpAttributes Main : helptopic 'a' -> missing ',' detected!"},
    {"comma before the close brace", "HelpTopic \"A\" { Keywords = \"x\", ^}", msg::MissingToken,
     "~HelpAttributes Main : helptopic 'a' -> missing 'parameter' detected!"},
    {"a quoted text where a parameter belongs", "HelpTopic \"A\" { ^\"x\" }", msg::MissingToken,
     "~HelpAttributes Main : helptopic 'a' -> missing 'parameter' detected!"},
    {"open brace missing", "HelpTopic \"A\" ^Keywords = \"x\" }", msg::MissingToken,
     "~HelpAttributes Main : helptopic 'a' -> missing '{' detected!"},
    {"text ends after a value", "HelpTopic \"A\" { Keywords = ^\"x\"  \r\n ", msg::MissingToken,
     "~HelpAttributes Main : helptopic 'a' -> missing '}' detected!"},
    {"text ends after a comma", "HelpTopic \"A\" { Keywords = \"x\",^", msg::MissingToken,
     "~HelpAttributes Main : helptopic 'a' -> missing '}' detected!"},
    {"empty value of a NO parameter", "HelpTopic \"A\" { forcedPopup = ^\"\" }",
     msg::InvalidYesNoValue,
     "~HelpAttributes Main : helptopic 'a' -> Parameter forcedpopup: invalid value '' "
     "specified! Expected value starting with \"Y\" or \"N\"."},
    {"other value of a YES parameter", "RtfMacro m { InsertBlankBeforeText = ^\"true\" }",
     msg::InvalidYesNoValue,
     "~HelpAttributes Main : rtfmacro 'm' -> Parameter insertblankbeforetext: invalid value "
     "'true' specified! Expected value starting with \"Y\" or \"N\"."},
    {"required parameter missing", "RtfFont f { FontNumber = \"3\" ^}",
     msg::RequiredParameterMissing,
     "~HelpAttributes Main : rtffont 'f' -> Required parameter fontname not found!"},
    {"the first missing required parameter is named", "HelpMacro { VisibleText = \"v\" ^}",
     msg::RequiredParameterMissing,
     "~HelpAttributes Main : helpmacro 'helpmacro1' -> Required parameter macro not found!"},
    {"empty list", "ListBrowseGroup { ^}", msg::MissingToken,
     "~HelpAttributes Main : listbrowsegroup 'listbrowsegroup1' -> missing 'quoted text value' "
     "detected!"},
    {"list with a comma before the close brace", "ListBrowseGroup \"G\" { \"a\", ^}",
     msg::MissingToken,
     "~HelpAttributes Main : listbrowsegroup 'g' -> missing 'quoted text value' "
     "detected!"},
    {"list without a comma", "ListBrowseGroup \"G\" { \"a\" ^\"b\" }", msg::MissingToken,
     "~HelpAttributes Main : listbrowsegroup 'g' -> missing ',' detected!"},
};

// Turns the mark into the expected offset, parses the text without it, and checks that exactly one
// message came and that the parser kept the error and its position.
TEST(StatementParserRules, EachErrorStopsWithItsMessageAndPosition) {
    for (const auto& c : kErrorCases) {
        SCOPED_TRACE(c.rule);
        // A copy, because the mark has to be cut out and the table is constant.
        std::string text = c.text;
        const auto mark = text.find('^');
        ASSERT_NE(mark, std::string::npos);
        // Only the characters before the mark decide its index, so after the cut the same index
        // points at the character that followed it, or at the end of the text if none did.
        text.erase(mark, 1);
        StatementParser parser;
        loadSchemas(parser);
        ScriptedMessages sink;
        // Set up after the schemas are loaded, so the one expected message can only belong to the
        // topic.
        sink.expect(c.id);
        EXPECT_FALSE(parseTopic(parser, text));
        // Must hold before the text is compared, because lastText looks only at the last message
        // and would hide an extra one before it.
        ASSERT_EQ(sink.recorded().size(), 1u);
        EXPECT_EQ(lastText(sink), c.message);
        EXPECT_TRUE(parser.hasError());
        EXPECT_EQ(parser.errorPosition(), mark);
    }
}

// Covers what remains in the parser after a failure: instances completed before the error stay,
// the failing one is dropped, and the rest of the text is skipped.
TEST_F(StatementParserErrors, StatementsAfterTheFirstErrorAreNotRead) {
    sink.expect(msg::NonEmptyStringExpected);
    // The second statement fails on its empty name. HelpTopic "B" is well formed, so a count of 1
    // afterwards shows that reading stopped before it.
    EXPECT_FALSE(
        parseTopic(parser, "HelpTopic \"A\" {}\r\nHelpTopic \"\" {}\r\nHelpTopic \"B\" {}"));
    EXPECT_EQ(parser.instanceCount("helptopic"), 1u);
    // A failed instance is not kept, so the same name can follow in a new parse.
    sink.expect(msg::MissingToken);
    // The value has no quotes, so the statement fails after its name has already been read. The
    // name must still be free for the next parse.
    EXPECT_FALSE(parseTopic(parser, "HelpTopic \"C\" { Keywords = x }"));
    EXPECT_TRUE(parseTopic(parser, "HelpTopic \"C\" { }"));
    // The error state belongs to the last parse: a parse that succeeds clears what the one before
    // it left.
    EXPECT_FALSE(parser.hasError());
}

// The same layout is parsed with bare line feeds and with carriage return plus line feed, and both
// must give the same offset. A position in a text with bare line feeds is therefore not an index
// into that text.
TEST_F(StatementParserErrors, PositionsCountALineFeedAsTwoCharacters) {
    sink.expect(msg::UnexpectedCharacters).expect(msg::UnexpectedCharacters);
    EXPECT_FALSE(parseTopic(parser, "HelpTopic \"A\" {}\n\n  ;"));
    // The first statement has 16 characters, the two line ends count 2 each, and two spaces stand
    // before the semicolon: 16 + 4 + 2 = 22.
    EXPECT_EQ(parser.errorPosition(), 16u + 4u + 2u);
    // Named B because the parser still holds A from the first parse, and a second A would be
    // reported as a duplicate.
    EXPECT_FALSE(parseTopic(parser, "HelpTopic \"B\" {}\r\n\r\n  ;"));
    EXPECT_EQ(parser.errorPosition(), 16u + 4u + 2u);
    // Shifts the stored position without a new parse: 22 + 100 = 122.
    parser.addToErrorPosition(100);
    EXPECT_EQ(parser.errorPosition(), 122u);
}

// A repeated parameter is the one message here that does not stop the parse. The first value
// stays, the second is skipped, and both the next parameter and the next statement are still read.
// Capitals do not matter, so KEYWORDS repeats Keywords.
TEST_F(StatementParserErrors, ParameterGivenTwiceIsReportedAndPassedOver) {
    sink.expect(msg::DuplicateParameter);
    EXPECT_TRUE(parseTopic(parser, "HelpTopic \"A\" { Keywords = \"first\", KEYWORDS = \"second\", "
                                   "Macros = \"m\" }\r\nHelpTopic \"B\" {}"));
    EXPECT_EQ(lastText(sink),
              "~HelpAttributes Main : helptopic 'a' -> Duplicate parameter keywords specified!");
    // A message was shown, yet this stays false, so hasError tells whether the parse was stopped,
    // not whether anything was reported.
    EXPECT_FALSE(parser.hasError());
    EXPECT_EQ(parser.valueOf("helptopic", "a", "keywords"), "first");
    EXPECT_EQ(parser.valueOf("helptopic", "a", "macros"), "m");
    EXPECT_EQ(parser.instanceCount("helptopic"), 2u);
}

// Tries the limit at its edge for a single quoted text, for one put together from two pieces, and
// for a keyword.
TEST_F(StatementParserTokens, TokenLimitIs32766Characters) {
    const std::string longest(32766, 'k');
    // The surrounding quotes do not count: with them the token would be 32768 characters long.
    EXPECT_TRUE(parseTopic(parser, "HelpTopic \"A\" { Keywords = \"" + longest + "\" }"));
    EXPECT_EQ(parser.valueOf("helptopic", "a", "keywords"), longest);
    // Continued pieces count together.
    sink.expect(msg::MissingToken);
    // The second piece adds one character, 32766 + 1 = 32767, and the whole value is refused
    // rather than cut. The message is the one for a missing value.
    EXPECT_FALSE(parseTopic(parser, "HelpTopic \"B\" { Keywords = \"" + longest + "\"\r\n\"k\" }"));
    EXPECT_EQ(lastText(sink),
              "~HelpAttributes Main : helptopic 'b' -> missing 'quoted text value' detected!");
    sink.expect(msg::UnexpectedCharacters);
    // A keyword one character over the limit is reported as unexpected characters, not as an
    // unknown keyword.
    EXPECT_FALSE(parseTopic(parser, std::string(32767, 'h')));
}

// Calls loadText on the whole string instead of going through the line-by-line source. There a
// line end closes an open quoted text; here the text runs on across it to its closing quote.
TEST_F(StatementParserTokens, MemoryTextKeepsLineEndsInsideQuotedTexts) {
    EXPECT_TRUE(parser.loadText("JumpToContext { ContextString = \"c\r\nd\", VisibleText = \"v\" }",
                                "Topic X"));
    EXPECT_EQ(parser.valueOf("jumptocontext", "jumptocontext1", "contextstring"), "c\r\nd");
    // The calls that take only an index work on the selected type, so it has to be chosen first.
    // Capitals do not matter here either.
    parser.selectType("JumpToContext");
    // Checked with ASSERT because the next two lines dereference the result.
    ASSERT_TRUE(parser.instanceOrigin(0));
    EXPECT_EQ(parser.instanceOrigin(0)->context, "Topic X");
    // JumpToContext fills offsets 0 to 12, the space is 13 and the brace 14.
    EXPECT_EQ(parser.instanceOrigin(0)->offset, 15u); // just after the open brace
}

// A topic without statements is a success, not an error. The second text also ends in a bare //
// with no line end after it, and the count of 0 shows that the statement in the comment made no
// instance.
TEST_F(StatementParserTokens, EmptyAndCommentOnlyTopicsSucceed) {
    EXPECT_TRUE(parseTopic(parser, ""));
    EXPECT_TRUE(parseTopic(parser, "  \r\n\t// HelpTopic \"A\" {}\r\n//"));
    EXPECT_EQ(parser.instanceCount("helptopic"), 0u);
}

// One character more than fits: 256 go in, 255 are kept, in lower case. Unlike a token that is too
// long, an overlong name is shortened and the statement still succeeds.
TEST_F(StatementParserNames, InstanceNamesAreCutTo255Characters) {
    const std::string name(256, 'X');
    ASSERT_TRUE(parseTopic(parser, "HelpTopic \"" + name + "\" {}"));
    parser.selectType("helptopic");
    EXPECT_EQ(parser.instanceName(0), std::string(255, 'x'));
}

// The number is looked for among the names in use, not counted up per statement. The explicit name
// ListBrowseGroup2 takes 2, so the second nameless statement gets 3.
TEST_F(StatementParserNames, NamelessInstancesGetTheSmallestFreeNumber) {
    EXPECT_TRUE(parseTopic(parser,
                           "ListBrowseGroup { \"a\" }\r\nListBrowseGroup \"ListBrowseGroup2\" "
                           "{ \"b\" }\r\nListBrowseGroup { \"c\", \"d\" }"));
    parser.selectType("listbrowsegroup");
    ASSERT_EQ(parser.instanceCount(), 3u);
    EXPECT_EQ(parser.instanceName(0), "listbrowsegroup1");
    EXPECT_EQ(parser.instanceName(1), "listbrowsegroup2");
    EXPECT_EQ(parser.instanceName(2), "listbrowsegroup3");
    // A removed instance frees its number again.
    EXPECT_TRUE(parser.removeInstance("ListBrowseGroup", 0));
    EXPECT_TRUE(parseTopic(parser, "ListBrowseGroup { \"e\" }"));
    EXPECT_EQ(parser.instanceName(2), "listbrowsegroup1");
}

// Fills one type up to its last generated number, checks the failure that follows, and then looks
// at how a long type name is shortened.
TEST_F(StatementParserNames, NoMoreThan9998GeneratedNames) {
    std::string text;
    for (int i = 0; i < 9998; ++i)
        text += "ListBrowseGroup{\"a\"}\r\n";
    ASSERT_TRUE(parser.loadText(text, "many"));
    // The numbers run from 1 without a gap, so the last of the 9998 statements has the number
    // 9998.
    EXPECT_EQ(parser.valueOf("listbrowsegroup", "listbrowsegroup9998", "item1"), "a");
    sink.expect(msg::TooManyItems);
    // A new text does not start the numbering again, because the instances of the first one are
    // still held. This message carries no context in front, unlike the syntax errors.
    EXPECT_FALSE(parser.loadText("ListBrowseGroup{\"b\"}", "many"));
    EXPECT_EQ(lastText(sink), "Can not accommodate any more listbrowsegroup items!");
    // Type names are cut to 28 characters before the number.
    ASSERT_TRUE(parser.loadText("MACRO LISTABCDEFGHIJKLMNOPQRSTUVWXYZ { NameOptional }",
                                "Internal Execute"));
    // The type name has 30 characters and is recognized in full. Only the generated name is cut:
    // list plus a to x makes 28, then comes the 1.
    ASSERT_TRUE(parser.loadText("listabcdefghijklmnopqrstuvwxyz { \"x\" }", "t"));
    parser.selectType("listabcdefghijklmnopqrstuvwxyz");
    EXPECT_EQ(parser.instanceName(0), "listabcdefghijklmnopqrstuvwx1");
}

// MACRO definitions come from built-in text only, so their rules are tried
// with the built-in context.
struct DefinitionCase {
    // Names the row in the trace when a check fails.
    const char* rule;
    const char* text;
    // 0 stands for an accepted definition. The test takes both the expected result and the
    // expected message from it.
    int id;
    const char* message; // empty: the definition is accepted
};

// Nearly all rows define T, which works because each row has its own parser. A definition may end
// with a comma before the close brace, while a statement in a topic may not. The row with a and A
// shows that parameter names are compared without regard to capitals, and the last row needs the
// loaded schemas, where HelpTopic is already defined.
const DefinitionCase kDefinitionCases[] = {
    {"comma before the close brace", "MACRO T { a = \"x\", b, }", 0, ""},
    {"flags by presence only", "MACRO T { NameIsId, a }", 0, ""},
    {"empty definition", "MACRO T { }", msg::MissingToken,
     "Internal Execute : macro 't' -> missing 'parameter' detected!"},
    {"open brace missing", "MACRO T a }", msg::MissingToken,
     "Internal Execute : macro 't' -> missing '{' detected!"},
    {"equals sign missing", "MACRO T { a \"x\" }", msg::MissingToken,
     "Internal Execute : macro 't' -> missing '=' detected!"},
    {"default not quoted", "MACRO T { a = b }", msg::MissingToken,
     "Internal Execute : macro 't' -> missing 'quoted text value' detected!"},
    {"comma missing after a default", "MACRO T { a = \"x\" b }", msg::MissingToken,
     "Internal Execute : macro 't' -> missing ',' detected!"},
    {"parameter declared twice", "MACRO T { a, A }", msg::DuplicateParameter,
     "Internal Execute : macro 't' -> Duplicate parameter a specified!"},
    {"type defined twice", "MACRO HelpTopic { a }", msg::AlreadyDefined,
     "Internal Execute : macro 'helptopic' already defined!"},
};

// Runs accepted and refused definitions through the same steps; the id decides which result and
// which message checks apply.
TEST(StatementParserRules, EachDefinitionOfTheSchemaLanguage) {
    for (const auto& c : kDefinitionCases) {
        SCOPED_TRACE(c.rule);
        StatementParser parser;
        // Done before the sink exists, so its record holds only what the row's own definition
        // causes.
        loadSchemas(parser);
        ScriptedMessages sink;
        if (c.id)
            sink.expect(c.id);
        // The load must succeed exactly when the row has no message id.
        EXPECT_EQ(parser.loadText(c.text, "Internal Execute"), c.id == 0);
        if (c.id) {
            ASSERT_EQ(sink.recorded().size(), 1u);
            EXPECT_EQ(lastText(sink), c.message);
        }
    }
}

// Starts from an empty parser without the schemas, so the types declared here are the only ones it
// knows.
TEST(StatementParserDefinitions, FlagsOfADeclaredType) {
    StatementParser parser;
    ScriptedMessages sink;
    // The flags are given empty defaults so that statements of this type may leave them out;
    // without a default they would be required like other parameters.
    ASSERT_TRUE(parser.loadText("MACRO OPTID { NameOptional = \"\", NameIsId = \"\", a = \"\" }",
                                "Internal Execute"));
    sink.expect(msg::BraceOrIdentifierExpected);
    // With both flags set a name may be missing, but if present it must be an identifier. The
    // quoted one is refused with a message that allows for both forms.
    EXPECT_FALSE(parser.loadText("OptId \"x\" { }", "T"));
    EXPECT_EQ(lastText(sink), "T : Either open braces or an identifier is expected after optid.");
    // Two statements may share a line. The second is nameless and becomes optid1, numbered without
    // regard to the named one before it.
    EXPECT_TRUE(parser.loadText("OptId Name { a = \"1\" } OptId { a = \"2\" }", "T"));
    EXPECT_EQ(parser.valueOf("optid", "name", "a"), "1");
    EXPECT_EQ(parser.valueOf("optid", "optid1", "a"), "2");
    // A parameter declared without a default is required; reserved names too.
    ASSERT_TRUE(parser.loadText("MACRO REQ { NameIsId8 }", "Internal Execute"));
    sink.expect(msg::RequiredParameterMissing);
    // The name w is accepted, and the statement fails only at the end because NameIsId8 was not
    // given. The failed instance is dropped, so w can be used again in the next call.
    EXPECT_FALSE(parser.loadText("Req w { }", "T"));
    EXPECT_TRUE(parser.loadText("Req w { NameIsId8 = \"\" }", "T"));
}

} // namespace
