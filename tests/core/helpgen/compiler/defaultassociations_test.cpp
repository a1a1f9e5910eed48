/*
 * Checks that the associations for HPJ and HLP files are written to the settings when the runner
 * finds the needed programs, and left out when it does not. The runner is a table, so each case
 * decides by itself what is found. The entries are then read back from a new settings directory,
 * so no case sees another's.
 */
#include "core/helpgen/compiler/defaultassociations.h"
#include "core/platform/posix/posixprocessrunner.h"
#include "core/settings/inifile.h"
#include "core/settings/programsettings.h"
#include "tempdir.h"
#include "testprograms.h"

#include <gtest/gtest.h>
#include <map>

namespace topicraft::helpgen {
namespace {

// A runner whose search path is a table, so that what the machine's PATH
// holds cannot decide the outcome.
struct TableRunner : platform::PosixProcessRunner {
    // The transparent comparison lets find() take a string_view without building a string.
    std::map<std::string, std::filesystem::path, std::less<>> programs;
    std::optional<std::filesystem::path> findProgram(std::string_view name,
                                                     platform::SearchFor kind) const override {
        const auto it = programs.find(name);
        // Only searches for executables are answered; one for any file finds nothing, even if the
        // name is in the table.
        if (it == programs.end() || kind != platform::SearchFor::Executable)
            return std::nullopt;
        return it->second;
    }
};

TEST(DefaultAssociations, OurCompilerAndWineAreLookedUpThroughTheRunner) {
    testing::TempDir dir;
    // PATH offers both programs; the runner knows them elsewhere or not at all.
    testing::writeFileBytes(dir / "topicraft-hc", "#!/bin/sh\n");
    testing::writeFileBytes(dir / "wine", "#!/bin/sh\n");
    std::filesystem::permissions(dir / "topicraft-hc", std::filesystem::perms::owner_all);
    std::filesystem::permissions(dir / "wine", std::filesystem::perms::owner_all);
    testing::ScopedPath path(dir.path().string());

    // The compiler's path is entered in quotes because it contains a space, while Wine is entered
    // by name although it was found at /opt/wine.
    const struct {
        const char* what;
        std::map<std::string, std::filesystem::path, std::less<>> programs;
        std::string hpj, hlp;
        bool hpjWritten, hlpWritten;
    } cases[] = {
        {"both found",
         {{"topicraft-hc", "/opt/hc dir/topicraft-hc"}, {"wine", "/opt/wine"}},
         "\"/opt/hc dir/topicraft-hc\" ^.HPJ",
         "wine winhlp32 ^.HLP",
         true,
         true},
        {"neither found", {}, "", "", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testing::TempDir config;
        const settings::ProgramSettings settings(config.path());
        TableRunner runner;
        runner.programs = c.programs;
        const DefaultAssociations done = installDefaultAssociations(settings, {}, runner);
        EXPECT_EQ(done.hpjWritten, c.hpjWritten);
        EXPECT_EQ(done.hlpWritten, c.hlpWritten);
        // A missing entry reads as an empty string, which is what the second case expects.
        EXPECT_EQ(settings.mainIni().readString("Extensions", "hpj"), c.hpj);
        EXPECT_EQ(settings.mainIni().readString("Extensions", "hlp"), c.hlp);
    }
}

} // namespace
} // namespace topicraft::helpgen
