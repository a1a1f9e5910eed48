#pragma once
// The Save command's core sequence on an open folder, timed per save: the
// new file under the temporary name, written and synced, the old file to
// the backup (the previous backup removed), the temporary file to the
// folder's name. The folder is a copy of `source` in `dir`, opened once;
// each iteration marks it modified and saves it again.

#include <benchmark/benchmark.h>
#include <cstddef>
#include <filesystem>

namespace topicraft::bench {

void benchFolderSave(benchmark::State& state, std::filesystem::path source,
                     std::filesystem::path dir, std::filesystem::path scratch, std::size_t topics);

} // namespace topicraft::bench
