// The index of a smart build cache entry: what is written reads back, and
// no damaged or cut-off index is taken for one.
#include "core/helpgen/smart/smartmanifest.h"

#include <gtest/gtest.h>

using namespace topicraft::helpgen;

namespace {

SmartManifest sample() {
    SmartManifest m;
    m.folderPath = "/home/author/help/HELP.QXN";
    m.identity = {2049, 1234567, 40960, 1'700'000'000'123'456'789, 31999};
    m.analysis = Digest::of("analysis");
    m.analysisFile = "A-0123456789abcdef.SYM";
    m.analysisFileDigest = Digest::of("sym");
    m.dataFile = "R-fedcba9876543210.CAC";
    m.hasRtfRecord = true;
    m.rtfSize = 33'000'000;
    m.rtfModifiedNs = -1;
    m.folderState = Digest::of("state");
    m.topics = {{"~HelpAttributes", Digest::of("special"), false, 0, 0, {}},
                {"Contents", Digest::of("c"), true, 0, 120, Digest::of("rtf c")},
                {"\xe4rger", Digest::of(""), true, 120, 0, Digest::of("")}};
    return m;
}

} // namespace

TEST(SmartManifest, WhatIsWrittenReadsBack) {
    for (const SmartManifest& m : {SmartManifest{}, sample()}) {
        const std::optional<SmartManifest> back = decodeSmartManifest(encodeSmartManifest(m));
        ASSERT_TRUE(back);
        EXPECT_EQ(*back, m);
    }
}

// A writer that encodes the topics first (while the build's RTF is synced)
// and the rest later writes the same index.
TEST(SmartManifest, TheTopicsEncodedApartMakeTheSameIndex) {
    for (const SmartManifest& m : {SmartManifest{}, sample()}) {
        SmartManifest rest = m;
        rest.topics.clear();
        EXPECT_EQ(encodeSmartManifest(rest, encodeSmartManifestTopics(m.topics)),
                  encodeSmartManifest(m));
    }
}

TEST(SmartManifest, AnyDamageRefusesTheWholeIndex) {
    const std::string good = encodeSmartManifest(sample());
    // Every cut, and every byte changed, is noticed.
    for (std::size_t n = 0; n < good.size(); ++n) {
        EXPECT_FALSE(decodeSmartManifest(good.substr(0, n))) << "cut to " << n;
        std::string bad = good;
        bad[n] = static_cast<char>(bad[n] ^ 0x01);
        EXPECT_FALSE(decodeSmartManifest(bad)) << "byte " << n;
    }
    EXPECT_FALSE(decodeSmartManifest(good + '\0'));
}

TEST(SmartManifest, ACountBeyondTheBytesIsRefusedBeforeAnythingIsMade) {
    // A well-sealed index whose topic count promises more than it holds: the
    // digest is right (made by us), the count is not.
    SmartManifest m = sample();
    m.topics.clear();
    std::string bytes = encodeSmartManifest(m);
    const std::size_t countAt = bytes.size() - 16 - 8;
    bytes.replace(countAt, 8, std::string("\xff\xff\xff\xff\xff\xff\xff\x0f", 8));
    bytes.resize(bytes.size() - 16);
    const Digest seal = Digest::of(bytes);
    for (std::uint64_t part : {seal.low, seal.high})
        for (int i = 0; i < 8; ++i)
            bytes += static_cast<char>(part >> (8 * i));
    EXPECT_FALSE(decodeSmartManifest(bytes));
}
