/*
 * Passes the folder's path and untitled state to TestHelpLauncher, with the associations from the
 * main ini file and a detached runner; both helpers are locals and last just for the call.
 */
#include "app/helpresults/testhelpcommand.h"

#include "app/helpresults/detachedprogramrunner.h"
#include "core/folder/folder.h"
#include "core/helpgen/compiler/testhelplauncher.h"
#include "core/platform/posix/winiassociations.h"
#include "core/settings/programsettings.h"

namespace topicraft::app {

bool testHelp(const folder::Folder& folder, const settings::ProgramSettings& settings) {
    const platform::WinIniAssociations associations(settings.mainIni().path());
    DetachedProgramRunner runner;
    return helpgen::TestHelpLauncher::command(folder.path(), folder.untitled(),
                                              settings.directory(), associations, runner);
}

} // namespace topicraft::app
