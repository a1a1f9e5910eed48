/*
 * Appends texts to a spool file, reads them back by offset and checks what is left when an append
 * or a write fails. Append returns the offset of a text's first byte, and readAt takes that offset
 * before and after flush has moved the bytes to the file. Size counts the bytes the spool holds
 * and written those in the file, so the two agree after a flush. The spool's destructor removes
 * the file it made, which is why one test ends the spool in an inner scope.
 */
#include "core/base/fileio.h"
#include "core/folder/textspool.h"
#include "faultinjector.h"
#include "folderfixture.h"

#include <cerrno>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace topicraft;
using namespace topicraft::folder;
using namespace topicraft::testing;
namespace fs = std::filesystem;

namespace {

// Shrinks the string to what readAt delivered, so a short read shows as a shorter string and an
// error as an empty one.
std::string bytesAt(const TextSpool& spool, std::int64_t offset, std::size_t n) {
    std::string out(n, '\0');
    const std::int64_t got = spool.readAt(offset, out.data(), n);
    out.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    return out;
}

// Each text is found at the offset append gave, behind its length word,
// whether it still lies in the buffer or went to the file already.
void expectAllReadable(const TextSpool& spool, const std::vector<std::string>& texts,
                       const std::vector<std::int64_t>& starts) {
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const std::string& t = texts[i];
        // The length word is two bytes, low byte first: a text of 50 bytes has 0x32 0x00 before
        // it. Reading from two bytes ahead of the offset checks word and text as one run.
        const std::string word{static_cast<char>(t.size() & 0xFF),
                               static_cast<char>((t.size() >> 8) & 0xFF)};
        ASSERT_EQ(bytesAt(spool, starts[i] - 2, t.size() + 2), word + t) << "text " << i;
    }
}

} // namespace

TEST(TextSpoolTest, TextsReadBackWhereverTheyLie) {
    const struct {
        const char* what;
        std::size_t size;
        int count;
    } cases[] = {
        {"many small texts across several buffer writes", 50, 60'000},
        {"texts of the largest size a length word holds", TextSpool::kMaxText, 40},
        {"empty texts", 0, 10},
        {"one text", 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FolderFixture fx;
        TextSpool spool(fx.scratch() / TextSpool::kFileName);
        std::vector<std::string> texts;
        std::vector<std::int64_t> starts;
        for (int i = 0; i < c.count; ++i) {
            // Letter and digit cycle with periods 26 and 10, so in the longer texts a pair comes
            // back after 130 texts and a read at a neighbour's offset shows. An empty text has no
            // first character to set.
            std::string t(c.size, static_cast<char>('a' + i % 26));
            if (!t.empty())
                t[0] = static_cast<char>('0' + i % 10);
            starts.push_back(spool.append(t));
            ASSERT_GE(starts.back(), 2);
            texts.push_back(std::move(t));
        }
        expectAllReadable(spool, texts, starts);
        ASSERT_TRUE(spool.flush());
        EXPECT_EQ(spool.written(), spool.size());
        expectAllReadable(spool, texts, starts);
        // A read past the end gives nothing, one across it what there is.
        EXPECT_EQ(bytesAt(spool, spool.size(), 10), "");
        EXPECT_EQ(bytesAt(spool, spool.size() - 1, 10).size(), 1u);
    }
}

TEST(TextSpoolTest, TooLongATextIsRefusedAndTheSpoolGoesOn) {
    FolderFixture fx;
    TextSpool spool(fx.scratch() / TextSpool::kFileName);
    // A refused text must leave no length word behind, so the size stays 0.
    EXPECT_EQ(spool.append(std::string(TextSpool::kMaxText + 1, 'x')), -1);
    EXPECT_EQ(spool.size(), 0);
    const std::int64_t at = spool.append("next");
    EXPECT_EQ(bytesAt(spool, at, 4), "next");
}

TEST(TextSpoolTest, TheFileIsPrivateMadeExclusivelyAndGoesWithTheSpool) {
    FolderFixture fx;
    const fs::path path = fx.scratch() / TextSpool::kFileName;
    {
        TextSpool spool(path);
        ASSERT_GE(spool.append("text"), 0);
        // lstat does not follow links, so a regular file here means the name itself is the file.
        struct stat st {};
        ASSERT_EQ(::lstat(path.c_str(), &st), 0);
        EXPECT_TRUE(S_ISREG(st.st_mode));
        EXPECT_EQ(st.st_mode & 0777, 0600u);
    }
    EXPECT_FALSE(fileio::nameExists(path));

    // Never through a link: the file it names stays untouched.
    const fs::path elsewhere = fx.write("elsewhere.txt", "theirs");
    fs::create_symlink(elsewhere, path);
    {
        TextSpool spool(path);
        EXPECT_EQ(spool.append("text"), -1);
        EXPECT_EQ(spool.append("more"), -1);
    }
    std::string kept;
    ASSERT_TRUE(fileio::readWholeFile(elsewhere, kept));
    EXPECT_EQ(kept, "theirs");
    // The spool did not make this name, so its destructor must leave the link in place.
    EXPECT_TRUE(fs::is_symlink(path));
}

TEST(TextSpoolTest, AFailedWriteDropsOnlyTheTextsNotYetInTheFile) {
    FolderFixture fx;
    TextSpool spool(fx.scratch() / TextSpool::kFileName);
    const std::int64_t first = spool.append("first");
    ASSERT_TRUE(spool.flush());
    const std::int64_t inFile = spool.written();
    ASSERT_GE(spool.append("second"), 0);
    {
        // The fault lasts for this scope alone, so the later flush can succeed.
        ScriptedFaults faults(
            [](fileio::Op op, const fs::path&) { return op == fileio::Op::Write ? ENOSPC : 0; });
        EXPECT_FALSE(spool.flush());
    }
    EXPECT_EQ(spool.size(), inFile);
    EXPECT_EQ(bytesAt(spool, first, 5), "first");
    // The file holds what the spool says, and the spool takes texts again.
    EXPECT_EQ(fs::file_size(spool.path()), static_cast<std::uintmax_t>(inFile));
    // The dropped text gives its room back: this record starts at the old end of the file, two
    // length bytes first, hence inFile + 2 below.
    const std::int64_t third = spool.append("third");
    ASSERT_TRUE(spool.flush());
    EXPECT_EQ(third, inFile + 2);
    EXPECT_EQ(bytesAt(spool, third, 5), "third");
}
