// Publish as HTML: the same core publishing as `topicraft-cli publish`, with
// the folder's stored Help Generation Options, into `<folder>.html` beside
// the folder file.
#include "app/editors/idocumenthost.h"
#include "app/folder/folderwindow.h"
#include "app/helpresults/foldertopicopener.h"
#include "core/base/messageservice.h"
#include "core/helpgen/analysis/helpbuild.h"
#include "core/helpgen/compiler/buildiniflags.h"
#include "core/helpgen/rtf/windowsfontcatalogue.h"
#include "core/helpgen/smart/smartcache.h"
#include "core/publish/publishbuild.h"
#include "core/settings/programsettings.h"

namespace topicraft::app {

void FolderWindow::publishHtml() {
    // The pages show what the editors show, saved or not.
    if (!m_folder->storeModifiedEditors())
        return;
    const settings::ProgramSettings& settings = host().programSettings();
    helpgen::HelpBuild build(*m_folder, helpgen::BuildMode::Help,
                             helpgen::BuildPaths::forFolder(m_folder->path(), m_folder->untitled(),
                                                            settings.directory()));
    build.options = helpgen::storedHelpGenOptions(*m_folder);
    build.options.settleTexts();
    // A folder never built has no title yet: its pages go by its name.
    build.options.titleFromFileName(m_folder->untitled() ? build.paths.rtf : m_folder->path());
    build.iniFlags = helpgen::readBuildIniFlags(settings);
    // An error in a statement opens its topic at the error, as Create Help does.
    FolderTopicOpener opener(*this);
    build.setOpener(&opener);
    const helpgen::WindowsFontCatalogue fonts;
    build.setFonts(&fonts);

    publish::PublishOptions options;
    options.outputDir =
        publish::defaultOutputDir(m_folder->untitled() ? build.paths.rtf : m_folder->path());
    options.cacheRoot = helpgen::SmartCache::defaultRoot();
    publish::PublishBuild site(build, options);
    messages().setBusy(true);
    const bool published = site.run();
    messages().setBusy(false);
    if (published)
        messages().information(MessageService::programName(), msg::PublishDone,
                               options.outputDir.string());
}

} // namespace topicraft::app
