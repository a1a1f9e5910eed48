#pragma once
// A help build of a folder window in its non-compiling modes (the non-help
// RTF export, the missing-HelpTopic search): the files named after the
// folder, the INI flags a build reads, the fonts, the status-line progress
// and the window's topic opener for errors in statements.

#include "app/helpresults/statusbuildprogress.h"
#include "core/helpgen/analysis/helpbuild.h"
#include "core/helpgen/rtf/windowsfontcatalogue.h"

namespace topicraft::settings {
class ProgramSettings;
}

namespace topicraft::app {

class DesktopBuild {
public:
    DesktopBuild(folder::Folder& folder, helpgen::BuildMode mode,
                 const settings::ProgramSettings& settings, helpgen::ITopicOpener* opener);
    DesktopBuild(const DesktopBuild&) = delete;
    DesktopBuild& operator=(const DesktopBuild&) = delete;

    helpgen::HelpBuild& build() { return m_build; }

private:
    StatusBuildProgress m_progress;
    helpgen::WindowsFontCatalogue m_fonts;
    helpgen::HelpBuild m_build;
};

} // namespace topicraft::app
