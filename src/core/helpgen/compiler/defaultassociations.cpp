#include "core/helpgen/compiler/defaultassociations.h"

#include "core/platform/posix/programsearch.h"
#include "core/settings/configdirectory.h"
#include "core/settings/programsettings.h"
#include "core/settings/settingscatalogue.h"

#include <optional>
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

// The program as the first word of an association entry: entries are split
// into words at blanks and tabs outside double quotes, so a path with
// either is quoted. Nothing can hold a double quote or a line break: such a
// path gives no entry.
std::optional<std::string> programWord(const std::filesystem::path& program) {
    const std::string text = program.string();
    for (char c : text)
        if (c == '"' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            return std::nullopt;
    if (text.find_first_of(" \t") == std::string::npos)
        return text;
    return '"' + text + '"';
}

} // namespace

DefaultAssociations installDefaultAssociations(const settings::ProgramSettings& settings,
                                               const std::filesystem::path& programDirectory) {
    DefaultAssociations done;
    if (!settings::ConfigDirectory::ensureExists(settings.directory()))
        return done;
    settings::IniFile win = settings.mainIni();
    if (win.readString(kExtensions, "hpj").empty()) {
        const std::optional<std::filesystem::path> hc = ourCompiler(programDirectory);
        const std::optional<std::string> word = hc ? programWord(*hc) : std::nullopt;
        if (word && win.writeString(kExtensions, "hpj", *word + " ^.HPJ")) {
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
