// Topics converted ahead on threads of their own must leave the document,
// the messages and the topics opened at errors exactly as a writer working
// alone leaves them: the same folder is written alone and with helpers, and
// everything is compared.
#include "core/base/bytesink.h"
#include "core/base/messageids.h"
#include "core/base/messageservice.h"
#include "core/helpgen/rtf/topicconverterahead.h"
#include "rtffixture.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <memory>

namespace topicraft::testing {
namespace {

// Every box, in order, with Yes to every question.
class RecordingSink : public platform::IMessageSink {
public:
    RecordingSink() : m_previous(messages().sink()) { messages().setSink(this); }
    ~RecordingSink() override { messages().setSink(m_previous); }
    int showBox(BoxKind, int id, std::string_view, std::string_view text) override {
        said.push_back(std::to_string(id) + ": " + std::string(text));
        return platform::ResultYes;
    }
    std::vector<std::string> said;

private:
    platform::IMessageSink* m_previous;
};

std::string topicName(int i) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "T%03d", i);
    return buf;
}

constexpr int kTopics = 300;
constexpr int kContentsAt = 150;

// The kinds of topic text: what converts ahead and what must come back to
// the writer (a question, the build's shared parser, a font left pending,
// the contents topic, topics the tags hide or leave out).
std::string textOf(int i) {
    const std::string next = topicName((i + 1) % kTopics);
    switch (i % 9) {
    case 0:
        return "Plain {braces} \\ back, caf\xe9\ttab.\r\nSecond line\r\n";
    case 1:
        return "See [~JUMP " + next + "] and [~Bold bold] text.\r\n[~JUMP T000] again\r\n";
    case 2:
        return "A popup [~REF Macros] here\r\n";
    case 3:
        return "[~WTempDefaultFont Code]\r\nIn code\r\n";
    case 4:
        return "[~WTempDefaultFontSize 12]\r\nTwelve\r\n";
    case 5:
        return "Other [~JUMPTOCONTEXT {ContextString=\"IDH_X\", VisibleText=\"there\", "
               "HelpFile=\"C:\\\\x.hlp\"}]\r\n";
    case 6:
        return "[~STARTLIST NUMERIC]\r\n[~ITEM]One\r\n[~ITEM]Two\r\n[~ENDLIST]\r\n[~INDENT +]\r\n"
               "In\r\n";
    case 7:
        return "[~IFTAG BETA]\r\nBeta\r\n[~ELSE]\r\nRelease\r\n[~ENDIF]\r\n";
    default:
        return "[~Italic] slanted [~WResetFormat] [~WColorRed red]\r\n";
    }
}

void fillFolder(RtfFixture& f, int errorAt) {
    f.build().options.tagList = "BETA;";
    f.addTopic("~RtfMacros", "RtfFont Code { FontName = \"Courier New\" }\r\n");
    f.addTopic("Macros", "Has macros\r\n")->editRare().macros = "CloseWindow()";
    for (int i = 0; i < kTopics; ++i) {
        if (i == kContentsAt)
            f.addTopic("Contents", "The contents [~JUMP T001]\r\n");
        std::string text = textOf(i);
        if (i == errorAt)
            text += "Broken [~JUMP No Such Topic] jump\r\n";
        helpgen::THelpDef* d = f.addTopic(topicName(i), text);
        if (i % 25 == 10) {
            d->editRare().skipIfTag = "BETA";
            d->skipMeansHide = i % 50 == 10;
        }
    }
}

struct Written {
    bool ok = false;
    std::string rtf;
    std::vector<std::string> said;
    std::vector<OpenedAt> opened;
};

Written writeWith(int threads, int errorAt = -1) {
    RecordingSink sink;
    RtfFixture f;
    fillFolder(f, errorAt);
    helpgen::RtfWriteOptions options;
    options.aheadThreads = threads;
    Written w;
    w.ok = f.write(options);
    w.rtf = f.rtf();
    w.said = sink.said;
    w.opened = f.opener.opened;
    return w;
}

TEST(RtfConvertedAhead, SameDocumentMessagesAndErrorsAsOneWriterAlone) {
    for (const int errorAt : {-1, 5, 200}) {
        const Written alone = writeWith(0, errorAt);
        ASSERT_EQ(alone.ok, errorAt < 0);
        // The questions of the [~REF topics and the full-path question are there.
        ASSERT_GE(alone.said.size(), errorAt < 0 ? 2u : 1u);
        for (const int threads : {1, 3, 8}) {
            SCOPED_TRACE("threads " + std::to_string(threads) + ", error at " +
                         std::to_string(errorAt));
            const Written ahead = writeWith(threads, errorAt);
            EXPECT_EQ(ahead.ok, alone.ok);
            EXPECT_TRUE(ahead.rtf == alone.rtf);
            EXPECT_EQ(ahead.said, alone.said);
            ASSERT_EQ(ahead.opened.size(), alone.opened.size());
            for (std::size_t i = 0; i < alone.opened.size(); ++i) {
                EXPECT_EQ(ahead.opened[i].topic, alone.opened[i].topic);
                EXPECT_EQ(ahead.opened[i].offset, alone.opened[i].offset);
            }
        }
    }
}

// The folder of these tests written by hand through a converter: the
// header, then topic by topic, as the build's own loop does.
struct DirectWrite {
    RecordingSink sink;
    RtfFixture f;
    std::string rtf;
    MemoryByteSink out{rtf};
    std::unique_ptr<helpgen::HelpRtfWriter> writer;
    std::vector<const helpgen::HelpTopicTable::Entry*> topics;

    DirectWrite() {
        fillFolder(f, -1);
        // Loads the RTF macros; the document written this way is the
        // reference for the one written by hand.
        f.write({});
        sink.said.clear();
        writer = std::make_unique<helpgen::HelpRtfWriter>(f.build());
        EXPECT_TRUE(writer->writeHeader(out));
        EXPECT_TRUE(helpgen::helpRtfTopics(f.build(), {}, topics));
    }
};

// The helpers really do the work: most topics come from them, and those
// that need the writer (questions, the shared parser, the contents topic)
// are converted by it in their turn.
TEST(RtfConvertedAhead, MostTopicsComeFromTheThreads) {
    DirectWrite w;
    helpgen::TopicConverterAhead ahead(w.f.build(), *w.writer, w.topics, 3);
    ASSERT_EQ(ahead.threads(), 3u);
    for (std::size_t i = 0; i < w.topics.size(); ++i)
        ASSERT_TRUE(ahead.write(i, *w.writer, w.out)) << i;
    ASSERT_TRUE(w.writer->writeEnd(w.out));
    EXPECT_TRUE(w.rtf == w.f.rtf());
    EXPECT_GT(ahead.writtenFromAhead(), w.topics.size() / 2);
    EXPECT_LT(ahead.writtenFromAhead(), w.topics.size());
}

// A build that stops early (an error, a cancel) leaves threads waiting for
// room: they end with the converter, and nothing is left running.
TEST(RtfConvertedAhead, StoppingEarlyEndsTheThreads) {
    DirectWrite w;
    {
        helpgen::TopicConverterAhead ahead(w.f.build(), *w.writer, w.topics, 2);
        ASSERT_TRUE(ahead.write(0, *w.writer, w.out));
    }
    EXPECT_NE(w.rtf.find("\\page"), std::string::npos);
}

} // namespace
} // namespace topicraft::testing
