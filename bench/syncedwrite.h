#pragma once
// The floor under any writer that must leave its file on disk: the same
// bytes, held in memory, written into a new file and synced through the
// program's own sink and sync (early writeback included). A save or a build
// that writes a file of those bytes cannot take less. Removing the copy of
// the run before (freeing its blocks) is not timed.

#include <benchmark/benchmark.h>
#include <filesystem>
#include <memory>
#include <string>

namespace topicraft::bench {

// Times creating `target`, writing `bytes` into it and syncing it, per
// iteration; the previous copy is removed untimed before each.
void benchSyncedWrite(benchmark::State& state, std::shared_ptr<const std::string> bytes,
                      std::filesystem::path target);

} // namespace topicraft::bench
