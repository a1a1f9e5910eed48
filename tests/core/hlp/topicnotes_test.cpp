#include "core/hlp/topicnotes.h"

#include <gtest/gtest.h>

namespace topicraft::hlp {
namespace {

// A topic with every field the notes keep; `n` makes each one differ.
HelpTopic noted(int n, std::size_t textSize) {
    HelpTopic t;
    t.source = "T.RTF, topic " + std::to_string(n);
    t.title = n % 3 == 0 ? std::string() : "Title " + std::to_string(n);
    t.browse = n % 2 == 0 ? "seq:" + std::to_string(n) : std::string();
    t.contexts = {"C" + std::to_string(n), std::string(textSize, 'c')};
    t.keywords = {"K" + std::to_string(n)};
    Paragraph p;
    ParaItem anchor;
    anchor.kind = ParaItem::Kind::Anchor;
    anchor.text = "A" + std::to_string(n);
    ParaItem jump;
    jump.kind = ParaItem::Kind::HotspotBegin;
    jump.jump = true;
    jump.text = "J" + std::to_string(n) + std::string(1, '\0') + "x";
    ParaItem popup = jump;
    popup.jump = false;
    popup.text = "P" + std::to_string(n);
    ParaItem text;
    text.text = "not kept";
    p.items = {text, jump, anchor, popup};
    t.paragraphs = {p};
    return t;
}

// What forEach gives, one "kind:text" per field.
std::vector<std::string> fields(const TopicNotes& notes, std::size_t topic) {
    std::vector<std::string> out;
    notes.forEach(topic, [&](TopicNotes::Field f, std::string_view text) {
        out.push_back(std::string(1, static_cast<char>(f)) + ":" + std::string(text));
    });
    return out;
}

// Every topic reads back as it went in, its fields in the order the checks
// rely on (context strings before anchors, hotspots in text order), also
// after many more topics have been added and the pieces have filled up.
TEST(TopicNotes, EachTopicReadsBackAsItWentIn) {
    struct Case {
        int topics;
        std::size_t textSize; // of one field per topic
    } cases[] = {{1, 0}, {50, 100}, {3000, 1000}, {4, 2 << 20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.topics << " topics of " << c.textSize);
        TopicNotes notes;
        for (int n = 0; n < c.topics; ++n)
            notes.add(noted(n, c.textSize));
        ASSERT_EQ(notes.size(), static_cast<std::size_t>(c.topics));
        for (int n = 0; n < c.topics; ++n) {
            const HelpTopic t = noted(n, c.textSize);
            const auto topic = static_cast<std::size_t>(n);
            EXPECT_EQ(notes.source(topic), t.source);
            EXPECT_EQ(notes.title(topic), t.title);
            EXPECT_EQ(notes.browse(topic), t.browse);
            const std::string cut = std::string(t.contexts[1]).substr(0, TopicNotes::kMaxField);
            const std::vector<std::string> expected{"S:" + t.source,
                                                    "T:" + t.title,
                                                    "B:" + t.browse,
                                                    "C:" + t.contexts[0],
                                                    "C:" + cut,
                                                    "K:" + t.keywords[0],
                                                    "J:" + t.paragraphs[0].items[1].text,
                                                    "A:" + t.paragraphs[0].items[2].text,
                                                    "P:" + t.paragraphs[0].items[3].text};
            ASSERT_EQ(fields(notes, topic), expected) << n;
        }
    }
}

} // namespace
} // namespace topicraft::hlp
