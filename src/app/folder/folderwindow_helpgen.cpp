// Create Help from the folder window (and, forwarded, from its topic
// editors): the editors' texts go into the folder, files that carry the
// folder's long name are offered for deletion, then the Help Generation
// dialog runs the build.
#include "app/editors/idocumenthost.h"
#include "app/folder/folderwindow.h"
#include "app/helpgen/helpgendialog.h"
#include "app/helpresults/compilerresultsviewer.h"
#include "app/helpresults/foldertopicopener.h"
#include "core/helpgen/build/longnamecheck.h"
#include "core/settings/programsettings.h"

namespace topicraft::app {

void FolderWindow::createHelp() {
    if (!m_folder->storeModifiedEditors())
        return;
    // Long names are the only names here: a short name is the long one.
    const auto sameName = [](const std::filesystem::path& p) { return p; };
    if (!m_folder->untitled() &&
        !helpgen::confirmLongNameOutputs(m_folder->path(),
                                         settings::ProgramSettings::longFileNamesInUse(), sameName))
        return;
    HelpGenEnvironment environment;
    environment.settings = &host().programSettings();
    environment.runner = &m_registries.compilers;
    FolderTopicOpener opener(*this);
    environment.opener = &opener;
    environment.help = [this](int context) { host().showProgramHelp(context); };
    environment.showTextFile = [this](QWidget* owner, const helpgen::HelpBuild& build,
                                      std::string_view caption, const std::filesystem::path& file) {
        return showCompilerResults(*this, build, caption, file, owner);
    };
    HelpGenDialog::run(*m_folder, environment, this);
}

} // namespace topicraft::app
