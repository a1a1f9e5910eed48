/*
 * Measures one create, write, sync and close per iteration with manual timing, either reusing a
 * single name whose old file goes before the clock starts, or alternating two names so that the
 * old file goes while it runs.
 */
#include "syncedwrite.h"

#include "core/base/bytesink.h"
#include "core/base/fileio.h"

#include <chrono>
#include <fcntl.h>

namespace topicraft::bench {

void benchSyncedWrite(benchmark::State& state, std::shared_ptr<const std::string> bytes,
                      std::filesystem::path target, bool freeOld) {
    using Clock = std::chrono::steady_clock;
    std::filesystem::path names[2] = {target, target};
    names[1] += ".2";
    std::error_code ec;
    int turn = 0;
    for (auto _ : state) {
        const std::filesystem::path& next = names[turn];
        const std::filesystem::path& old = freeOld ? names[1 - turn] : next;
        turn = freeOld ? 1 - turn : 0;
        // The create is exclusive, so the previous file has to be gone first. On the first
        // iteration there may be none, which is no error here.
        if (!freeOld)
            std::filesystem::remove(old, ec);
        const auto start = Clock::now();
        fileio::UniqueFd fd = fileio::createExclusive(next, O_WRONLY, 0600);
        bool ok = static_cast<bool>(fd);
        if (ok) {
            FdByteSink sink(fd.get());
            sink.writeBackEvery(fileio::kWritebackChunk);
            // The flush must precede the sync, or bytes still buffered in the sink would not be
            // covered by it.
            ok = sink.write(*bytes) && sink.flush() && fileio::syncFile(fd.get());
        }
        // Closing comes first in the expression so that it runs even after a failed write, and its
        // own failure counts too.
        ok = fd.close() && ok;
        if (freeOld)
            ok = ok && fileio::removeFile(old);
        const auto end = Clock::now();
        if (!ok || bytes->empty()) {
            state.SkipWithError("the synced write failed");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
    for (const auto& name : names)
        std::filesystem::remove(name, ec);
}

} // namespace topicraft::bench
