#pragma once
// The floor under any writer that must leave its file on disk: the same
// bytes, held in memory, written into a new file and synced through the
// program's own sink and sync (early writeback included). A save or a build
// that writes a file of those bytes cannot take less. With `freeOld`, the
// copy of the iteration before is removed after the sync inside the timing,
// as a writer that replaces a file must free the old one sooner or later.

#include <benchmark/benchmark.h>
#include <filesystem>
#include <memory>
#include <string>

namespace topicraft::bench {

// Times creating `target` (or, in turn, a second name beside it), writing
// `bytes` into it and syncing it, per iteration; the previous copy is
// removed untimed before, or with `freeOld` timed after the sync.
void benchSyncedWrite(benchmark::State& state, std::shared_ptr<const std::string> bytes,
                      std::filesystem::path target, bool freeOld);

} // namespace topicraft::bench
