#pragma once
// One run of the help build behind the Help Generation dialog: the build
// state, the smart-build state (with the cache the command line keeps, so
// that a smart build after the folder was closed and opened again reuses
// the last one), the progress window and the core's driver. The build runs
// on the user-interface thread: the core polls for cancellation once per
// topic, and that poll serves the event loop. The compiler's end reaches
// the session as a posted call.

#include "app/helpgen/helpgenenvironment.h"
#include "core/helpgen/analysis/helpbuild.h"
#include "core/helpgen/build/helpbuilddriver.h"
#include "core/helpgen/compiler/compilerstep.h"
#include "core/helpgen/rtf/windowsfontcatalogue.h"
#include "core/helpgen/smart/smartbuildstate.h"
#include "core/helpgen/smart/smartcache.h"
#include "core/platform/posix/winiassociations.h"

#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>
#include <optional>

namespace topicraft::app {

class HelpProgressWindow;

class HelpBuildSession : public QObject {
    Q_OBJECT
public:
    enum class Result { Failed, Finished, Waiting };

    HelpBuildSession(folder::Folder& folder, const helpgen::HelpGenOptions& options,
                     const HelpGenEnvironment& environment, QWidget* owner);
    ~HelpBuildSession() override;

    // The build up to the started compiler; Waiting: `finished` is called
    // once the compilation-finished notification has been handled.
    Result run();
    void setFinishedHandler(std::function<void(helpgen::CompileOutcome)> handler) {
        m_finished = std::move(handler);
    }

    HelpProgressWindow* progressWindow() const { return m_progress.data(); }
    const helpgen::HelpBuildDriver& driver() const { return *m_driver; }
    helpgen::HelpBuild& build() { return m_build; }

private:
    void compilationFinished(int exitCode);

    helpgen::HelpBuild m_build;
    HelpGenEnvironment m_environment;
    QWidget* m_owner;
    helpgen::WindowsFontCatalogue m_fonts;
    platform::WinIniAssociations m_associations;
    QPointer<HelpProgressWindow> m_progress;
    // The cache outlives the state: the state's keeper refers to it.
    std::unique_ptr<helpgen::SmartCache> m_cache;
    std::unique_ptr<helpgen::SmartBuildState> m_smart;
    std::unique_ptr<helpgen::HelpBuildDriver> m_driver;
    std::function<void(helpgen::CompileOutcome)> m_finished;
};

} // namespace topicraft::app
