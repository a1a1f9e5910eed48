/*
 * Checks how numbered messages become text and how they reach the user. A ring of buffers hands
 * out loaded strings that live only until their slot is used again, and the message service turns
 * messages into boxes, answers and status lines. ScriptedMessages stands in for the screen: it
 * supplies the expected answers and records what was shown, so each test that shows something
 * creates it before calling messages().
 */
#include "core/base/messageservice.h"
#include "core/base/stringring.h"
#include "scriptedmessages.h"

#include <cstring>
#include <gtest/gtest.h>

using namespace topicraft;
using topicraft::testing::ScriptedMessages;

TEST(StringRing, NinthLoadOverwritesTheFirst) {
    StringRing ring;
    const char* first = ring.load(msg::FileReadOnly);
    // A copy is needed because the slot behind the pointer is overwritten later in the test.
    std::string firstText = first;
    for (int i = 0; i < 7; ++i)
        ring.load(msg::FolderCorrupted);
    EXPECT_EQ(std::string(first), firstText); // eight results alive at once
    const char* ninth = ring.load(msg::NotAFolderFile);
    // The same address comes back, so the old pointer now shows the new text. Callers must copy a
    // result they want to keep beyond seven further loads.
    EXPECT_EQ(ninth, first);
    EXPECT_STREQ(first, "File '%s' is not recognized as a ZestFolder file.");
}

TEST(StringRing, FormattedResultIsCutTo255) {
    StringRing ring;
    std::string longName(300, 'x');
    const char* s = ring.loadFormat(msg::FileReadOnly, longName);
    EXPECT_EQ(std::strlen(s), 255u);
    EXPECT_EQ(std::string(s, 6), "File '");
}

TEST(StringRing, MissingNumberGivesTheFallbackText) {
    StringRing ring;
    EXPECT_STREQ(ring.load(59999), "Can not obtain message. Possible memory shortage.");
}

TEST(MessageService, BoxesCarryCaptionsAndCrLfText) {
    ScriptedMessages sink;
    // The error needs no scripted answer, while the question gets No.
    sink.expect(msg::FolderCorrupted).expect(msg::DuplicateRenamed, platform::ResultNo);
    messages().error(msg::FolderCorrupted, "a.qxn");
    int answer = messages().question(MessageService::warningCaption(), msg::DuplicateRenamed, "x");
    EXPECT_EQ(answer, platform::ResultNo);
    ASSERT_EQ(sink.recorded().size(), 2u);
    EXPECT_EQ(sink.recorded()[0].caption, "Topicraft Pro Error");
    EXPECT_EQ(sink.recorded()[0].text.substr(0, 38), "ZestFolder file 'a.qxn' seems corrupte");
    EXPECT_NE(sink.recorded()[0].text.find("corrupted.\r\n\r\nUse"), std::string::npos);
    EXPECT_EQ(sink.recorded()[1].caption, "Topicraft Pro Warning");
}

TEST(MessageService, LineFeedConversionAndLimits) {
    // A line feed that already follows a carriage return is not given a second one.
    EXPECT_EQ(MessageService::toBoxText("a\nb\r\nc\n"), "a\r\nb\r\nc\r\n");
    std::string nearFull(4000, 'x');
    // Converted, the 4000 letters and 200 line feeds would take 4400 characters.
    nearFull += std::string(200, '\n');
    EXPECT_EQ(MessageService::toBoxText(nearFull), nearFull); // would pass 4096: unchanged
    std::string huge(5000, 'y');
    EXPECT_EQ(
        MessageService::formatTableArgs(msg::FileReadOnly, std::vector<FormatArg>{FormatArg(huge)})
            .size(),
        4095u);
}

TEST(MessageService, QuestionResultsOtherThanYesNoAreCancel) {
    ScriptedMessages sink;
    // 42 is an answer that is neither Yes nor No.
    sink.expect(msg::FolderChangedSave, 42);
    EXPECT_EQ(messages().question("Topicraft Pro", msg::FolderChangedSave, "f"),
              platform::ResultCancel);
}

TEST(MessageService, LongOperationStatusAndEscape) {
    ScriptedMessages sink;
    // Set before the operation starts, to show that starting one clears an old escape request.
    messages().setEscape();
    bool closed = false;
    messages().longOperationOn("Saving");
    EXPECT_FALSE(messages().escape());
    EXPECT_TRUE(messages().longOperation());
    messages().setCancelWindowCloser([&] { closed = true; });
    messages().setEscape();
    messages().longOperationOff();
    EXPECT_TRUE(closed);
    // Ending the operation drops the request made during it, so it cannot cancel the next one.
    EXPECT_FALSE(messages().escape());
    EXPECT_FALSE(messages().longOperation());
    messages().longOperationOn("plain text", true);
    messages().longOperationOff();
    ASSERT_EQ(sink.statusTexts().size(), 4u);
    // Without the second argument the text is wrapped in the ESC prompt; with true it is shown as
    // given, as the text at index 2 shows.
    EXPECT_EQ(sink.statusTexts()[0], "Press ESC to cancel operation: \"Saving\"");
    EXPECT_EQ(sink.statusTexts()[2], "plain text");
}
