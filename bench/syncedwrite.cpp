#include "syncedwrite.h"

#include "core/base/bytesink.h"
#include "core/base/fileio.h"

#include <chrono>
#include <fcntl.h>

namespace topicraft::bench {

void benchSyncedWrite(benchmark::State& state, std::shared_ptr<const std::string> bytes,
                      std::filesystem::path target) {
    using Clock = std::chrono::steady_clock;
    std::error_code ec;
    for (auto _ : state) {
        std::filesystem::remove(target, ec);
        const auto start = Clock::now();
        fileio::UniqueFd fd = fileio::createExclusive(target, O_WRONLY, 0600);
        bool ok = static_cast<bool>(fd);
        if (ok) {
            FdByteSink sink(fd.get());
            sink.writeBackEvery(fileio::kWritebackChunk);
            ok = sink.write(*bytes) && sink.flush() && fileio::syncFile(fd.get());
        }
        ok = fd.close() && ok;
        const auto end = Clock::now();
        if (!ok || bytes->empty()) {
            state.SkipWithError("the synced write failed");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
    std::filesystem::remove(target, ec);
}

} // namespace topicraft::bench
