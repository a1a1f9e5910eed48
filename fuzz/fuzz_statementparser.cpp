// Any bytes as a statement topic after the program's schema texts: the parser
// must never crash, every failure must have shown a message (a cancel aside),
// an error position must lie inside the text, and what was read must answer
// its lookups. The same bytes also go through the HelpTopic locator.
#include "core/base/messageservice.h"
#include "core/tcml/builtintexts.h"
#include "core/tcml/memorystatementsource.h"
#include "core/tcml/statementparser.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

// Names the broken expectation, so a crash report says which one.
#define FUZZ_CHECK(condition)                                                                      \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            std::fprintf(stderr, "fuzz_statementparser: %s\n", #condition);                        \
            std::abort();                                                                          \
        }                                                                                          \
    } while (0)

namespace {

struct CountingSink : topicraft::platform::IMessageSink {
    int shown = 0;
    int showBox(topicraft::platform::BoxKind, int, std::string_view, std::string_view) override {
        ++shown;
        return topicraft::platform::ResultOk;
    }
};

struct AnyName : topicraft::tcml::IHelpTopicNames {
    bool isHelpTopicName(std::string_view name) const override {
        return !name.empty() && name[0] != '~';
    }
};

// Offsets count a bare line feed as two characters, so a text can be up to
// twice its byte length long.
std::uint32_t editorLength(std::string_view text) {
    return static_cast<std::uint32_t>(text.size() * 2);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace topicraft;
    using tcml::StatementParser;
    static CountingSink sink;
    messages().setSink(&sink);
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    StatementParser parser;
    sink.shown = 0;
    FUZZ_CHECK(parser.loadText(tcml::helpAttributesSchema(), "Internal Execute"));
    FUZZ_CHECK(parser.loadText(tcml::rtfMacrosSchema(), "Internal Execute"));
    FUZZ_CHECK(parser.loadText(tcml::builtinRtfMacros(), "Internal Execute"));
    FUZZ_CHECK(sink.shown == 0);

    tcml::MemoryStatementSource topic(text, "fuzz.tmp");
    sink.shown = 0;
    if (parser.loadTopic(topic, "~HelpAttributes")) {
        FUZZ_CHECK(!parser.hasError());
    } else {
        FUZZ_CHECK(sink.shown > 0);
        FUZZ_CHECK(!parser.hasError() || parser.errorPosition() <= editorLength(text));
    }

    // Whatever was read answers its lookups consistently.
    for (const char* type : {"helptopic", "listbrowsegroup", "globalhelpoptions", "definewin",
                             "rtfmacro", "rtffont", "jumptocontext"}) {
        parser.selectType(type);
        for (std::size_t i = 0; i < parser.instanceCount(); ++i) {
            const std::string name = parser.instanceName(i);
            FUZZ_CHECK(name != StatementParser::kInvalid && !name.empty());
            // Every instance is found again under its own name.
            FUZZ_CHECK(parser.valueOf(type, name, "contextstring").has_value() ||
                       parser.defaultValue(type, "contextstring") == StatementParser::kInvalid);
            const auto origin = parser.instanceOrigin(i);
            FUZZ_CHECK(origin);
            FUZZ_CHECK(origin->context != "~HelpAttributes" ||
                       origin->offset <= editorLength(text));
            if (std::string_view(type) == "listbrowsegroup")
                FUZZ_CHECK(std::to_string(parser.listItems(i).size()) ==
                           parser.valueAt(i, "numitems"));
        }
    }

    // The same bytes as a statement held in memory, the in-text path.
    StatementParser inText;
    FUZZ_CHECK(inText.loadText(tcml::rtfMacrosSchema(), "Internal Execute"));
    sink.shown = 0;
    FUZZ_CHECK(inText.loadText(text, "Topic") || sink.shown > 0);

    StatementParser locator;
    tcml::MemoryStatementSource again(text, "fuzz.tmp");
    AnyName folder;
    sink.shown = 0;
    FUZZ_CHECK(locator.locateHelpTopic(again, "~HelpAttributes", folder, "") || sink.shown > 0);
    return 0;
}
