/*
 * Runs one help build on the calling thread and tells how it ended, either through the result of
 * run() or later through the finished handler. The constructor prepares the build state, then
 * run() opens the progress window, fills the smart state from the cache where one is used and lets
 * the driver work. When a compiler is being waited for, its exit code comes back through the event
 * loop to compilationFinished(), which closes the window and passes the outcome on. The handler is
 * called on that path only, so a caller acts on Failed and Finished itself.
 */
#include "app/helpgen/helpbuildsession.h"

#include "app/helpgen/helpprogresswindow.h"
#include "app/helpgen/qtprocessrunner.h"
#include "app/shell/textviewerdialog.h"
#include "app/text/qtext.h"
#include "core/base/messageservice.h"
#include "core/folder/folder.h"
#include "core/helpgen/compiler/buildiniflags.h"
#include "core/settings/programsettings.h"

namespace topicraft::app {

HelpBuildSession::HelpBuildSession(folder::Folder& folder, const helpgen::HelpGenOptions& options,
                                   const HelpGenEnvironment& environment, QWidget* owner)
    : m_build(folder, helpgen::BuildMode::Help,
              helpgen::BuildPaths::forFolder(folder.path(), folder.untitled(),
                                             environment.settings->directory())),
      m_environment(environment), m_owner(owner),
      m_associations(environment.settings->mainIni().path()) {
    m_build.options = options;
    m_build.iniFlags = helpgen::readBuildIniFlags(*environment.settings);
    m_build.setOpener(environment.opener);
    m_build.setFonts(&m_fonts);
}

HelpBuildSession::~HelpBuildSession() {
    // The driver's compiler step stops watching before the window goes.
    m_driver.reset();
    // The QPointer is null if the owner has already deleted the window as its child, and deleting
    // null does nothing.
    delete m_progress.data();
}

HelpBuildSession::Result HelpBuildSession::run() {
    m_progress =
        new HelpProgressWindow(m_owner, qtext(StringTable::text(msg::HelpProgressCaption)));
    m_build.setProgress(m_progress.data());
    m_progress->show();

    helpgen::CompilerServices services;
    services.runner = m_environment.runner;
    services.associations = &m_associations;
    services.settings = m_environment.settings;
    // Held through a QPointer, so an owner destroyed in the meantime arrives as null and not as a
    // dangling pointer.
    QPointer<QWidget> owner = m_owner;
    auto show = m_environment.showTextFile;
    const helpgen::HelpBuild& build = m_build;
    services.showTextFile = [owner, show, &build](std::string_view caption,
                                                  const std::filesystem::path& file) {
        return show ? show(owner.data(), build, caption, file)
                    : TextViewerDialog::view(owner.data(), caption, file, {});
    };

    m_smart = std::make_unique<helpgen::SmartBuildState>(m_build.folder().scratchDirectory());
    const helpgen::HelpGenOptions& o = m_build.options;
    // Without a smart build, or when only the compiler runs, m_cache stays null and the store
    // after the build is skipped too.
    if (o.smartBuild && !o.justCompile) {
        m_cache = std::make_unique<helpgen::SmartCache>(m_environment.smartCacheRoot.empty()
                                                            ? helpgen::SmartCache::defaultRoot()
                                                            : m_environment.smartCacheRoot);
        m_cache->load(m_build, *m_smart);
    }
    m_driver = std::make_unique<helpgen::HelpBuildDriver>(m_build, *m_smart, services);
    const bool built = m_driver->run();
    // The test is for written RTF, not for success: a build that fails after that point still
    // leaves its state to the cache.
    if (m_cache && m_driver->rtfWritten())
        m_cache->store(m_build, *m_smart);
    helpgen::CompilerStep* compiler = m_driver->compiler();
    if (!built) {
        m_progress->close();
        return Result::Failed;
    }
    // Nothing is left to wait for. With no compiler step the outcome counts as Pending, which
    // gives Finished.
    if (!compiler || !compiler->waiting()) {
        m_progress->close();
        // A compiler whose end was heard before the build returned has
        // been reported already.
        const helpgen::CompileOutcome outcome =
            compiler ? compiler->outcome() : helpgen::CompileOutcome::Pending;
        return outcome == helpgen::CompileOutcome::Pending ||
                       outcome == helpgen::CompileOutcome::Created
                   ? Result::Finished
                   : Result::Failed;
    }
    // The end is posted: it is handled from the event loop like any other
    // window message, never inside whatever delivered it.
    compiler->setFinishedHandler([this](int exitCode) {
        // With the session as context object, Qt drops the queued call if the session is destroyed
        // first.
        QMetaObject::invokeMethod(
            this, [this, exitCode] { compilationFinished(exitCode); }, Qt::QueuedConnection);
    });
    m_progress->setStopWaitingHandler([compiler] { compiler->stopWaiting(); });
    return Result::Waiting;
}

void HelpBuildSession::compilationFinished(int exitCode) {
    helpgen::CompilerStep* compiler = m_driver ? m_driver->compiler() : nullptr;
    if (!compiler)
        return;
    const helpgen::CompileOutcome outcome = compiler->finish(exitCode);
    // Closing the window also takes its message sink out, so this comes before the handler.
    if (m_progress)
        m_progress->close();
    if (m_finished)
        m_finished(outcome);
}

} // namespace topicraft::app
