#pragma once
// Starts programs the desktop program never waits for (the help viewer of
// Test Help): through an intermediate process that ends at once, so the
// program is not our child and leaves no zombie behind whenever it ends; in
// a session of its own, its standard streams on the null device.

#include "core/platform/iprocessrunner.h"

namespace topicraft::app {

class DetachedProgramRunner : public platform::IProcessRunner {
public:
    // Every start is detached, whatever the request says; the id is 0, as
    // nobody can watch or end the program.
    platform::StartResult start(const platform::ProcessRequest& request) override;
    bool watch(platform::ProcessId, ExitHandler) override { return false; }
    void unwatch(platform::ProcessId) override {}
    void terminate(platform::ProcessId) override {}
    int dispatch(bool) override { return 0; }
    std::optional<std::filesystem::path> findProgram(std::string_view name,
                                                     platform::SearchFor kind) const override;
};

} // namespace topicraft::app
