/*
 * Wires a help build to a folder: its paths come from the folder and the settings directory, and
 * three INI flags are copied in once. The build's options are left for the caller to fill in
 * before running it.
 */
#include "app/helpresults/desktopbuild.h"

#include "core/folder/folder.h"
#include "core/settings/programsettings.h"
#include "core/settings/settingscatalogue.h"

namespace topicraft::app {

DesktopBuild::DesktopBuild(folder::Folder& folder, helpgen::BuildMode mode,
                           const settings::ProgramSettings& settings, helpgen::ITopicOpener* opener)
    : m_build(
          folder, mode,
          helpgen::BuildPaths::forFolder(folder.path(), folder.untitled(), settings.directory())) {
    m_build.iniFlags.hpjNoOemConvert = settings.readFlag(settings::kHpjNoOemConvert);
    m_build.iniFlags.runHpjCompile = settings.readFlag(settings::kRunHpjCompile);
    m_build.iniFlags.noResolveContextClashes =
        settings.readFlag(settings::kNoResolveContextClashes);
    // The progress and fonts are members declared before the build, so they outlive the build that
    // points to them.
    m_build.setProgress(&m_progress);
    m_build.setOpener(opener);
    m_build.setFonts(&m_fonts);
}

} // namespace topicraft::app
