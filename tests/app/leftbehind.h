#pragma once
// Recovery copies as a run of the program that has ended leaves them: written
// by a child process that is gone when this returns, so that the next start
// counts them as left behind.

#include "core/folder/recoverystore.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace topicraft::testing {

inline void leaveBehind(const std::filesystem::path& storeDir,
                        const std::vector<folder::RecoveryEntry>& entries) {
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        folder::RecoveryStore::Problem problem{};
        const folder::RecoveryStore store = folder::RecoveryStore::open(storeDir, problem);
        for (const folder::RecoveryEntry& e : entries)
            if (!store.write(folder::RecoveryStore::newEntryName(), e))
                ::_exit(3);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

} // namespace topicraft::testing
