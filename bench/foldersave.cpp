/*
 * Times repeated saves of one open folder, working on a copy so that the source stays untouched.
 * The copy is opened once and its topics counted; after that each iteration marks it modified,
 * saves it and checks that the mark is gone. The files are removed at the end, also after a
 * failure.
 */
#include "foldersave.h"

#include "core/folder/folder.h"

#include <chrono>

namespace topicraft::bench {

namespace fs = std::filesystem;

void benchFolderSave(benchmark::State& state, fs::path source, fs::path dir, fs::path scratch,
                     std::size_t topics) {
    using Clock = std::chrono::steady_clock;
    using folder::Folder;
    const fs::path target = dir / "SAVE.QXN";
    std::error_code ec;
    fs::create_directories(dir, ec);
    fs::copy_file(source, target, fs::copy_options::overwrite_existing, ec);
    {
        // This scope closes the folder before its files are removed below.
        Folder folder(scratch);
        if (ec || !folder.open(target) || folder.index().count() != topics) {
            state.SkipWithError("the folder to save did not open");
        } else {
            for (auto _ : state) {
                // Set before the clock starts, since the save is asked to act on a modified
                // folder.
                folder.setModified();
                const auto start = Clock::now();
                const bool ok = folder.save(Folder::SaveMode::IfModified);
                const auto end = Clock::now();
                if (!ok || folder.modified()) {
                    state.SkipWithError("save failed");
                    break;
                }
                state.SetIterationTime(std::chrono::duration<double>(end - start).count());
            }
        }
    }
    for (const fs::path& p : {target, Folder::backupName(target), Folder::temporaryName(target)})
        fs::remove(p, ec);
}

} // namespace topicraft::bench
