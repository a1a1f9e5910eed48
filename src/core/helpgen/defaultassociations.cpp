#include "core/helpgen/defaultassociations.h"

#include "core/platform/programsearch.h"
#include "core/settings/configdirectory.h"
#include "core/settings/programsettings.h"
#include "core/settings/settingscatalogue.h"

#include <system_error>
#include <unistd.h>

namespace topicraft::helpgen {

namespace {

constexpr std::string_view kExtensions = "Extensions";
constexpr std::string_view kCompilerName = "topicraft-hc";

bool isExecutable(const std::filesystem::path& p) {
    std::error_code ec;
    return std::filesystem::is_regular_file(p, ec) && ::access(p.c_str(), X_OK) == 0;
}

std::optional<std::filesystem::path> ourCompiler(const std::filesystem::path& programDirectory) {
    // Installed side by side, or in the build tree (src/cli and src/tools/hc).
    for (const std::filesystem::path& candidate :
         {programDirectory / kCompilerName,
          programDirectory / ".." / "tools" / "hc" / kCompilerName}) {
        if (!programDirectory.empty() && isExecutable(candidate))
            return std::filesystem::weakly_canonical(candidate);
    }
    return platform::findProgram(kCompilerName, platform::SearchFor::Executable);
}

} // namespace

DefaultAssociations installDefaultAssociations(const settings::ProgramSettings& settings,
                                               const std::filesystem::path& programDirectory) {
    DefaultAssociations done;
    if (!settings::ConfigDirectory::ensureExists(settings.directory()))
        return done;
    settings::IniFile win = settings.mainIni();
    // Entries are split into words, so a path with a blank would not survive.
    if (win.readString(kExtensions, "hpj").empty()) {
        const std::optional<std::filesystem::path> hc = ourCompiler(programDirectory);
        if (hc && hc->string().find(' ') == std::string::npos &&
            win.writeString(kExtensions, "hpj", hc->string() + " ^.HPJ")) {
            done.hpjWritten = true;
            // Our compiler is a program of this system, not a DOS one: it is
            // started on the project file itself, as RunHpjCompile asks,
            // instead of through a DOS batch file nothing here could run.
            if (settings.programIni()
                    .readString(settings::kSectionRareUsageFlags, settings::kRunHpjCompile.key)
                    .empty())
                settings.writeFlag(settings::kSectionRareUsageFlags, settings::kRunHpjCompile.key,
                                   true);
        }
    }
    if (win.readString(kExtensions, "hlp").empty() &&
        platform::findProgram("wine", platform::SearchFor::Executable))
        done.hlpWritten = win.writeString(kExtensions, "hlp", "wine winhlp32 ^.HLP");
    return done;
}

} // namespace topicraft::helpgen
