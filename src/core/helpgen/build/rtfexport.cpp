/*
 * Runs a help build as an RTF export by putting its own options record into the build and handing
 * the selected topics to a driver that lives for this one run.
 */
#include "core/helpgen/build/rtfexport.h"

#include "core/base/messageservice.h"
#include "core/base/softassert.h"
#include "core/helpgen/analysis/helpbuild.h"
#include "core/helpgen/build/helpbuilddriver.h"

namespace topicraft::helpgen {

RtfExport::RtfExport(const HelpGenOptions& folderOptions) {
    m_options.title = StringTable::text(msg::RtfExportTitle);
    m_options.fontStandard = folderOptions.fontStandard;
    m_options.fontFolder = folderOptions.fontFolder;
    m_options.tagList = folderOptions.tagList;
    m_options.smartBuild = folderOptions.smartBuild;
}

bool RtfExport::run(HelpBuild& build, SmartBuildState& smart,
                    std::vector<std::string> topics) const {
    TOPICRAFT_ASSERT(build.exportMode(), return false);
    // Must precede the run: the driver's RTF phase reads smartBuild from the build's options.
    build.options = m_options;
    HelpBuildDriver driver(build, smart, {});
    driver.setExportTopics(std::move(topics));
    return driver.run();
}

} // namespace topicraft::helpgen
