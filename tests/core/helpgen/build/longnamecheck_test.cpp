// The question about files that carry the folder's long name before a build
// writes under its short name.
#include "core/helpgen/build/longnamecheck.h"
#include "scriptedmessages.h"
#include "tempdir.h"

#include <fstream>
#include <gtest/gtest.h>

namespace topicraft::helpgen {
namespace {

using testing::ScriptedMessages;
using testing::TempDir;

// A file system where every name longer than 8 characters before its
// extension has the short form NAME~1.
std::filesystem::path eightDotThree(const std::filesystem::path& p) {
    // With "Manual of things.RTF" the stem has 16 characters, so its first six plus "~1" give
    // "Manual~1.RTF". A stem of exactly 8 characters comes back unchanged, as "SHORT" does.
    const std::string stem = p.stem().string();
    if (stem.size() <= 8)
        return p;
    return p.parent_path() / (stem.substr(0, 6) + "~1" + p.extension().string());
}

void touch(const std::filesystem::path& p) {
    std::ofstream(p) << "x";
}

TEST(LongNameCheck, EachLongNamedOutputIsOfferedInOrderAndYesDeletesIt) {
    TempDir dir;
    const std::filesystem::path folder = dir / "Manual of things.QXN";
    // The files are made in another order than the questions are expected in (RTF, HPJ, HPO), so
    // the order of creation cannot pass for the order of asking.
    for (const char* ext : {".HPO", ".RTF", ".HPJ"})
        touch(dir / (std::string("Manual of things") + ext));
    // The sink is not handed to the call under test, so it has to exist, with its answers
    // scripted, before confirmLongNameOutputs runs.
    ScriptedMessages sink;
    sink.expect(msg::LongNameOverwrite, platform::ResultYes)
        .expect(msg::LongNameOverwrite, platform::ResultYes)
        .expect(msg::LongNameOverwrite, platform::ResultYes);
    EXPECT_TRUE(confirmLongNameOutputs(folder, true, eightDotThree));
    ASSERT_EQ(sink.recorded().size(), 3u);
    // The whole text is compared once. The other two questions are told apart by the long name
    // they quote.
    EXPECT_EQ(sink.recorded()[0].text,
              "The long file name 'Manual of things.RTF' uses the same short file name "
              "'Manual~1.RTF' and will be overwritten. Do you want to proceed?\r\nExplanation:\r\n"
              "Help generation can't use the long file name. The short file name "
              "'Manual~1.RTF' will be used to generate RTF, HLP and other files.");
    EXPECT_NE(sink.recorded()[1].text.find("'Manual of things.HPJ'"), std::string::npos);
    EXPECT_NE(sink.recorded()[2].text.find("'Manual of things.HPO'"), std::string::npos);
    for (const char* ext : {".HPO", ".RTF", ".HPJ"})
        EXPECT_FALSE(std::filesystem::exists(dir / (std::string("Manual of things") + ext)));
}

TEST(LongNameCheck, NoEndsTheCommandAndKeepsTheFile) {
    TempDir dir;
    const std::filesystem::path folder = dir / "Manual of things.QXN";
    // Only one output exists here, so one answer is scripted, and No must make the call return
    // false.
    touch(dir / "Manual of things.HLP");
    ScriptedMessages sink;
    sink.expect(msg::LongNameOverwrite, platform::ResultNo);
    EXPECT_FALSE(confirmLongNameOutputs(folder, true, eightDotThree));
    EXPECT_TRUE(std::filesystem::exists(dir / "Manual of things.HLP"));
}

TEST(LongNameCheck, NothingIsAskedWhereTheShortNameIsTheLongOne) {
    TempDir dir;
    touch(dir / "Manual of things.RTF");
    touch(dir / "SHORT.RTF");
    // Stands for a file system without short names: the short name equals the long one, so the two
    // cannot collide.
    const auto same = [](const std::filesystem::path& p) { return p; };
    struct Case {
        std::filesystem::path folder;
        bool longNames;
        ShortNameOf shortName;
    } cases[] = {
        {dir / "Manual of things.QXN", true, same},           // this system's own names
        {dir / "Manual of things.QXN", false, eightDotThree}, // ForceShortNames
        {dir / "SHORT.QXN", true, eightDotThree},
    };
    // Each case gets a fresh sink with nothing scripted. In the second case eightDotThree would
    // give "Manual~1", so only the false flag keeps the existing RTF file from being asked about.
    // In the third, "SHORT" is its own short name.
    for (const Case& c : cases) {
        ScriptedMessages sink;
        EXPECT_TRUE(confirmLongNameOutputs(c.folder, c.longNames, c.shortName));
    }
    // Returning true without a question must not delete the long-named file either.
    EXPECT_TRUE(std::filesystem::exists(dir / "Manual of things.RTF"));
}

} // namespace
} // namespace topicraft::helpgen
