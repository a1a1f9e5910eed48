#pragma once
// The program INI flags a help build reads when it starts (section
// RareUsageFlags), for every program that runs builds.

#include "core/helpgen/analysis/helpbuild.h"

namespace topicraft::settings {
class ProgramSettings;
}

namespace topicraft::helpgen {

BuildIniFlags readBuildIniFlags(const settings::ProgramSettings& settings);

} // namespace topicraft::helpgen
