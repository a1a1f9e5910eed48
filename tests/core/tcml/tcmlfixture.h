#pragma once
// A parser with the program's statement types, as the help build sets it up,
// and a topic read through the line-by-line path.

#include "core/tcml/builtintexts.h"
#include "core/tcml/memorystatementsource.h"
#include "core/tcml/statementparser.h"
#include "scriptedmessages.h"

#include <gtest/gtest.h>
#include <string>
#include <string_view>

namespace topicraft::testing {

inline constexpr std::string_view kTopic = "~HelpAttributes Main";

// Both schema texts in one parser: their type names do not overlap.
inline void loadSchemas(tcml::StatementParser& parser) {
    ASSERT_TRUE(parser.loadText(tcml::helpAttributesSchema(), "Internal Execute"));
    ASSERT_TRUE(parser.loadText(tcml::rtfMacrosSchema(), "Internal Execute"));
}

inline bool parseTopic(tcml::StatementParser& parser, std::string_view text,
                       std::string_view context = kTopic) {
    tcml::MemoryStatementSource source(text, "topic.tmp");
    return parser.loadTopic(source, context);
}

// The text of the last message shown, empty when none was.
inline std::string lastText(const ScriptedMessages& sink) {
    return sink.recorded().empty() ? std::string() : sink.recorded().back().text;
}

// Strict messages around a parser that knows every statement type.
class SchemaParserTest : public ::testing::Test {
protected:
    void SetUp() override { loadSchemas(parser); }
    ScriptedMessages sink;
    tcml::StatementParser parser;
};

} // namespace topicraft::testing
