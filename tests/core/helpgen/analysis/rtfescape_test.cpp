#include "core/helpgen/analysis/rtfescape.h"

#include <gtest/gtest.h>

namespace topicraft::helpgen {
namespace {

TEST(EscapeRtf, BracesBackslashesAndHighCharactersAreEscaped) {
    EXPECT_EQ(escapeRtf("a{b}c\\d"), "a\\{b\\}c\\\\d");
    EXPECT_EQ(escapeRtf("caf\xe9 \xff"), "caf\\'e9 \\'ff");
    EXPECT_EQ(escapeRtf("\x80"), "\\'80");
    EXPECT_EQ(escapeRtf("tab\there"), "tab\there"); // only the writer turns tabs into \tab
}

} // namespace
} // namespace topicraft::helpgen
