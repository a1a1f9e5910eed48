/*
 * Reads the build's rare-usage switches from the program settings into a plain record, so later
 * changes to the settings do not reach a record already returned.
 */
#include "core/helpgen/compiler/buildiniflags.h"

#include "core/settings/programsettings.h"
#include "core/settings/settingscatalogue.h"

namespace topicraft::helpgen {

BuildIniFlags readBuildIniFlags(const settings::ProgramSettings& settings) {
    BuildIniFlags flags;
    flags.hpjNoOemConvert = settings.readFlag(settings::kHpjNoOemConvert);
    flags.runHpjCompile = settings.readFlag(settings::kRunHpjCompile);
    flags.noResolveContextClashes = settings.readFlag(settings::kNoResolveContextClashes);
    return flags;
}

} // namespace topicraft::helpgen
