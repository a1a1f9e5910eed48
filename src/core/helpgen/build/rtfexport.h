#pragma once
// The non-help RTF export of a folder window: the selected topics as an
// ordinary RTF document, without help footnotes, for a word processor. It
// runs the help build in its export mode and has its own options record,
// kept by the folder window while it is open and never saved with the
// folder, so that exporting never changes the Help Generation Options.

#include "core/helpgen/analysis/helpgenoptions.h"

#include <string>
#include <vector>

namespace topicraft::helpgen {

class HelpBuild;
class SmartBuildState;

class RtfExport {
public:
    // The record as a folder window first uses it: all zero, titled "RTF
    // Export", the font choice, tag list and smart build taken from the
    // folder's Help Generation Options.
    explicit RtfExport(const HelpGenOptions& folderOptions);

    HelpGenOptions& options() { return m_options; }
    const HelpGenOptions& options() const { return m_options; }

    // Writes `topics` (the selected ones, in list order; special topics do
    // not count) into the build's RTF file. `build` is an export build with
    // its paths set. False after the message.
    bool run(HelpBuild& build, SmartBuildState& smart, std::vector<std::string> topics) const;

private:
    HelpGenOptions m_options;
};

} // namespace topicraft::helpgen
