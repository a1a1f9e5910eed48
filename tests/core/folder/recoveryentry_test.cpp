// The recovery entry's bytes: what is written reads back the same, and every
// kind of damage is refused with its reason instead of giving a wrong text.
#include "core/base/littleendian.h"
#include "core/folder/recoveryentry.h"

#include <gtest/gtest.h>
#include <string>

namespace topicraft::folder {
namespace {

using Defect = RecoveryEntry::Defect;

RecoveryEntry topicEntry() {
    RecoveryEntry e;
    e.kind = RecoveryEntry::Kind::Topic;
    e.document = "/home/a/Hilfe \xC3\xBC.QXN";
    e.topic = "Caf\xE9 & Bar";
    // The length is spelled out because a string built from the bare literal would stop at the NUL
    // after "line". 22 counts the 21 bytes written here plus the literal's own closing NUL, so the
    // text ends in the bytes FF 00.
    e.text = std::string("line one\r\nline\0two\r\n\xFF", 22);
    e.owner = "0123abcd-4711";
    e.savedAt = -5; // a clock before 1970 must not turn into a huge time
    return e;
}

TEST(RecoveryEntry, RoundTripsEveryKindAndByte) {
    RecoveryEntry untitled;
    untitled.kind = RecoveryEntry::Kind::TextFile;
    untitled.text = "typed into an untitled window";
    untitled.owner = "0123abcd-1";
    RecoveryEntry file = untitled;
    file.document = "/tmp/notes.txt";
    // An empty text is valid too: a file the user emptied must come back empty, not be refused.
    file.text.clear();
    // A topic of a folder never saved has no folder path.
    RecoveryEntry unsavedFolder = topicEntry();
    unsavedFolder.document.clear();
    RecoveryEntry big = topicEntry();
    // Filled to exactly kMaxText bytes, and the topic below to exactly kMaxTopic, so both limits
    // must count as allowed in valid() and in the reader.
    big.text.assign(RecoveryEntry::kMaxText, '\x80');
    big.topic.assign(RecoveryEntry::kMaxTopic, 'T');
    for (const RecoveryEntry& e : {topicEntry(), untitled, file, unsavedFolder, big}) {
        ASSERT_TRUE(e.valid());
        const std::string bytes = e.toBytes();
        // Preset to a failure, so that the check for None below passes only if fromBytes sets the
        // defect on success as well.
        Defect defect = Defect::Digest;
        const auto back = RecoveryEntry::fromBytes(bytes, &defect);
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(defect, Defect::None);
        EXPECT_EQ(*back, e);
    }
}

TEST(RecoveryEntry, KeepsTheLayoutOfItsHeader) {
    const RecoveryEntry e = topicEntry();
    const std::string bytes = e.toBytes();
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    EXPECT_EQ(bytes.substr(0, 8), "QXRECOVR");
    EXPECT_EQ(getWord(p + 8), 1);
    EXPECT_EQ(p[10], 1);
    EXPECT_EQ(p[11], 0);
    // savedAt takes 64 bits, low half first. In two's complement -5 is FFFFFFFF FFFFFFFB, so
    // FFFFFFFB stands at 12 and the half filled by the sign at 16.
    EXPECT_EQ(getLong(p + 12), 0xFFFFFFFBu);
    EXPECT_EQ(getLong(p + 16), 0xFFFFFFFFu);
    EXPECT_EQ(getLong(p + 20), e.owner.size());
    EXPECT_EQ(getLong(p + 24), e.document.size());
    EXPECT_EQ(getLong(p + 28), e.topic.size());
    EXPECT_EQ(getLong(p + 32), e.text.size());
    EXPECT_EQ(bytes.substr(36, e.owner.size()), e.owner);
    EXPECT_EQ(bytes.size(),
              36 + e.owner.size() + e.document.size() + e.topic.size() + e.text.size() + 8);
}

TEST(RecoveryEntry, RefusesDamageWithItsReason) {
    const std::string good = topicEntry().toBytes();
    // Changes one byte and leaves the stored digest as it was. The new byte must differ from the
    // one already there, or the entry would still be sound.
    auto patched = [&good](std::size_t at, char c) {
        std::string b = good;
        b[at] = c;
        return b;
    };
    // Offset 35 is the top byte of the text length, where 0x10 claims more than 268 million bytes;
    // offset 20 is the low byte of the owner length, turned from 13 into 65. The last 8 bytes are
    // the digest, so size() - 9 is the last byte of the text.
    const struct {
        const char* what;
        std::string bytes;
        Defect defect;
    } cases[] = {
        {"empty", "", Defect::Short},
        {"header only", good.substr(0, 40), Defect::Short},
        {"cut short", good.substr(0, good.size() - 1), Defect::Length},
        {"a byte more", good + "x", Defect::Length},
        {"other magic", patched(0, 'Z'), Defect::Magic},
        {"other version", patched(8, 2), Defect::Version},
        {"unknown kind", patched(10, 3), Defect::Kind},
        {"reserved byte set", patched(11, 1), Defect::Kind},
        {"text length beyond the limit", patched(35, 0x10), Defect::Length},
        {"owner length beyond the limit", patched(20, 65), Defect::Length},
        {"a text byte changed", patched(good.size() - 9, 'q'), Defect::Digest},
        {"the digest changed", patched(good.size() - 1, '\x01'), Defect::Digest},
    };
    for (const auto& c : cases) {
        Defect defect = Defect::None;
        EXPECT_FALSE(RecoveryEntry::fromBytes(c.bytes, &defect).has_value()) << c.what;
        EXPECT_EQ(defect, c.defect) << c.what;
    }
}

TEST(RecoveryEntry, RefusesFieldsNoWriterMakesEvenWithASoundDigest) {
    // valid() keeps the writer from making these; a reader meets them only
    // from another program or a sealed forgery, and must not trust them.
    RecoveryEntry noName = topicEntry();
    noName.topic.clear();
    RecoveryEntry fileWithTopic = topicEntry();
    fileWithTopic.kind = RecoveryEntry::Kind::TextFile;
    RecoveryEntry nulInPath = topicEntry();
    // The path is 6 bytes, the NUL and 5 more: 12, given so that the NUL does not end the string.
    nulInPath.document = std::string("/tmp/a\0b.QXN", 12);
    RecoveryEntry nulInName = topicEntry();
    nulInName.topic = std::string("a\0b", 3);
    // toBytes does not ask valid(), so it gives these entries a matching digest and the field
    // check alone is left to refuse them.
    for (const RecoveryEntry& e : {noName, fileWithTopic, nulInPath, nulInName}) {
        EXPECT_FALSE(e.valid());
        Defect defect = Defect::None;
        EXPECT_FALSE(RecoveryEntry::fromBytes(e.toBytes(), &defect).has_value());
        EXPECT_EQ(defect, Defect::Field);
    }
}

} // namespace
} // namespace topicraft::folder
