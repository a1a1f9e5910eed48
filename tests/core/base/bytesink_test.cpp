// Byte sinks into files: early writeback of what is complete, its failures,
// and copying ranges of another file into the output.
#include "core/base/bytesink.h"
#include "core/base/fileio.h"
#include "faultinjector.h"
#include "tempdir.h"

#include <algorithm>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

namespace topicraft {
namespace {

using testing::readFileBytes;
using testing::ScriptedFaults;
using testing::TempDir;
using testing::writeFileBytes;

constexpr std::size_t kChunk = 1 << 20;

// Bytes that show where they came from: no two nearby offsets look alike.
std::string pattern(std::size_t n, unsigned seed) {
    std::string s(n, '\0');
    for (std::size_t i = 0; i < n; ++i)
        s[i] = static_cast<char>((i * 131 + seed * 7 + i / 4099) & 0xff);
    return s;
}

// Small and large pieces, so both the buffer and the direct path are used.
void writeInPieces(ByteSink& sink, const std::string& bytes) {
    std::size_t at = 0, step = 1000;
    while (at < bytes.size()) {
        const std::size_t n = std::min(step, bytes.size() - at);
        sink.write(bytes.data() + at, n);
        at += n;
        step = step == 1000 ? 700'000 : 1000;
    }
}

std::size_t count(const std::vector<fileio::Op>& ops, fileio::Op op) {
    return static_cast<std::size_t>(std::count(ops.begin(), ops.end(), op));
}

TEST(FdByteSink, WritesBackEachCompletedChunkAndAFailureThereFailsTheSink) {
    TempDir dir;
    const std::string bytes = pattern(5 * kChunk + 12345, 1);
    {
        fileio::UniqueFd fd(::open((dir / "ok").c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600));
        ScriptedFaults watch([](fileio::Op, const std::filesystem::path&) { return 0; });
        FdByteSink sink(fd.get());
        sink.writeBackEvery(kChunk);
        writeInPieces(sink, bytes);
        ASSERT_TRUE(sink.flush());
        // Every chunk once: pieces of up to 700,000 bytes make a writeback
        // cover between one chunk and one chunk and a piece.
        EXPECT_GE(count(watch.seen(), fileio::Op::Writeback), 3u);
        EXPECT_LE(count(watch.seen(), fileio::Op::Writeback), 5u);
        EXPECT_EQ(readFileBytes(dir / "ok"), bytes);
    }
    {
        fileio::UniqueFd fd(::open((dir / "bad").c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600));
        int writebacks = 0;
        ScriptedFaults faults([&](fileio::Op op, const std::filesystem::path&) {
            return op == fileio::Op::Writeback && ++writebacks == 2 ? EIO : 0;
        });
        FdByteSink sink(fd.get());
        sink.writeBackEvery(kChunk);
        writeInPieces(sink, bytes);
        EXPECT_FALSE(sink.flush());
        EXPECT_FALSE(sink.ok());
        EXPECT_EQ(sink.error(), EIO);
        EXPECT_EQ(writebacks, 2);
        EXPECT_LT(readFileBytes(dir / "bad").size(), bytes.size());
    }
    {
        // A pipe has no position to write back from: the bytes just go.
        int ends[2];
        ASSERT_EQ(::pipe(ends), 0);
        fileio::UniqueFd in(ends[0]), out(ends[1]);
        ScriptedFaults watch([](fileio::Op, const std::filesystem::path&) { return 0; });
        FdByteSink sink(out.get());
        sink.writeBackEvery(1);
        ASSERT_TRUE(sink.write("through a pipe") && sink.flush());
        char got[32] = {};
        EXPECT_EQ(::read(in.get(), got, sizeof got), 14);
        EXPECT_STREQ(got, "through a pipe");
        EXPECT_EQ(count(watch.seen(), fileio::Op::Writeback), 0u);
    }
}

// Before a sync, what no completed chunk handed to the disk (here all of
// it: less than a chunk) goes to it too, once; a failure there fails the
// sink like any other.
TEST(FdByteSink, FlushToDiskHandsTheUnfinishedTailToTheDiskToo) {
    TempDir dir;
    const std::string bytes = pattern(kChunk / 3, 3);
    for (const bool failing : {false, true}) {
        SCOPED_TRACE(failing);
        const std::filesystem::path file = dir / (failing ? "bad" : "ok");
        fileio::UniqueFd fd(::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600));
        int writebacks = 0;
        ScriptedFaults faults([&](fileio::Op op, const std::filesystem::path&) {
            return op == fileio::Op::Writeback && ++writebacks && failing ? EIO : 0;
        });
        FdByteSink sink(fd.get());
        sink.writeBackEvery(kChunk);
        writeInPieces(sink, bytes);
        EXPECT_EQ(writebacks, 0);
        EXPECT_EQ(sink.flushToDisk(), !failing);
        EXPECT_EQ(writebacks, 1);
        if (failing) {
            EXPECT_FALSE(sink.ok());
            EXPECT_EQ(sink.error(), EIO);
            continue;
        }
        EXPECT_EQ(readFileBytes(file), bytes);
        // Nothing is left to hand over a second time.
        EXPECT_TRUE(sink.flushToDisk());
        EXPECT_EQ(writebacks, 1);
    }
}

TEST(ByteSink, CopiesARangeOfAFileInOrderOrFailsWhenTheFileEndsSooner) {
    TempDir dir;
    const std::string source = pattern(3 * kChunk + 777, 2);
    writeFileBytes(dir / "source", source);
    fileio::UniqueFd in(::open((dir / "source").c_str(), O_RDONLY));
    ASSERT_TRUE(in);
    const std::string expected = "head" + source.substr(1001, 2 * kChunk + 5) + "tail";

    std::string memory;
    MemoryByteSink toMemory(memory);
    fileio::UniqueFd fd(::open((dir / "out").c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600));
    FdByteSink toFile(fd.get());
    toFile.writeBackEvery(kChunk);
    for (ByteSink* sink : {static_cast<ByteSink*>(&toMemory), static_cast<ByteSink*>(&toFile)}) {
        EXPECT_TRUE(sink->write("head"));
        EXPECT_TRUE(sink->copyFrom(in.get(), 1001, 2 * kChunk + 5));
        EXPECT_TRUE(sink->write("tail") && sink->flush());
        EXPECT_EQ(sink->position(), static_cast<std::int64_t>(expected.size()));
    }
    EXPECT_EQ(memory, expected);
    EXPECT_EQ(readFileBytes(dir / "out"), expected);

    // A range past the end would leave a hole in the output.
    std::string cut;
    MemoryByteSink short_(cut);
    EXPECT_FALSE(short_.copyFrom(in.get(), static_cast<std::int64_t>(source.size()) - 10, 20));
    EXPECT_FALSE(short_.ok());
    EXPECT_EQ(short_.position(), 0);
    EXPECT_FALSE(short_.write("more"));
}

} // namespace
} // namespace topicraft
