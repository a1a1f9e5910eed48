#pragma once
// The attribute analysis kept in SMARTINF.SYM between smart builds: what is
// written after an analysis, and how a later build decides whether the
// file still answers for the options it runs with.

#include "core/helpgen/smart/smartbuildstate.h"
#include "core/helpgen/smart/smartinfo.h"

namespace topicraft::folder {
class TopicIndex;
}

namespace topicraft::helpgen {

class HelpBuild;
class SmartBuildState;

enum class SmartLoad { Loaded, Stale, ReadError };

// The analysis result of the build, with the options it depended on.
SmartInfo smartInfoOf(const HelpBuild& build);
// Everything but the topics, which a caller keeps in their table.
SmartInfo smartInfoHeaderOf(const HelpBuild& build);

// Reads SMARTINF.SYM of a valid state. Stale when the browse setting, the
// tag list (in any case) or NoResolveContextClashes differ; an include file
// that is now wanted clears the RTF record, another font choice also drops
// the per-topic RTF files. Loaded puts the analysis into the build.
SmartLoad readSmartAnalysis(HelpBuild& build, SmartBuildState& state);
// The bytes of SMARTINF.SYM decoded as readSmartAnalysis restores them, for
// a state to keep (SmartBuildState::keepAnalysis). It reads nothing but the
// bytes and the folder's topic index, so it may run beside other readers of
// the folder. False on a short read.
bool decodeKeptAnalysis(std::string_view bytes, const folder::TopicIndex& index,
                        SmartBuildState::KeptAnalysis& out);
// Writes the file from the build; on success the state is valid.
bool writeSmartAnalysis(const HelpBuild& build, SmartBuildState& state);

} // namespace topicraft::helpgen
