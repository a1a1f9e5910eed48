// The order of the build's phases.
#include "core/helpgen/build/helpbuilddriver.h"

#include "core/base/backgroundclose.h"
#include "core/base/filenames.h"
#include "core/base/memoryguard.h"
#include "core/base/messageservice.h"
#include "core/folder/outputguard.h"
#include "core/helpgen/analysis/attributeanalysis.h"
#include "core/helpgen/analysis/helpbuild.h"
#include "core/helpgen/compiler/executableheader.h"
#include "core/helpgen/project/batchfile.h"
#include "core/helpgen/project/contentsfile.h"
#include "core/helpgen/project/incfile.h"
#include "core/helpgen/project/projectfile.h"
#include "core/helpgen/smart/smartanalysis.h"
#include "core/helpgen/smart/smartbuildstate.h"
#include "core/helpgen/walk/rtfmacroloading.h"
#include "core/platform/iassociations.h"
#include "core/platform/iprocessrunner.h"

#include <new>
#include <optional>

namespace topicraft::helpgen {

HelpBuildDriver::HelpBuildDriver(HelpBuild& build, SmartBuildState& smart,
                                 CompilerServices services)
    : m_build(build), m_smart(smart), m_services(std::move(services)) {
    if (!m_services.writeBatchFile)
        m_services.writeBatchFile = [](HelpBuild& b) {
            return writeBatchFile(b, setErrorLogEntry(b));
        };
}

// The build is over: its analysis stays with the smart-build state, so that
// the next smart build takes it from memory instead of from SMARTINF.SYM.
HelpBuildDriver::~HelpBuildDriver() {
    if (!m_smart.valid() || !m_build.options.smartBuild || m_build.mode() != BuildMode::Help)
        return;
    try {
        // The folder may change before the next build: the kept table holds
        // its own names.
        m_build.topics.ownNames();
        m_smart.keepAnalysis({smartInfoHeaderOf(m_build), std::move(m_build.topics)});
        m_build.topics.clear();
    } catch (const std::bad_alloc&) {
        // The next build reads the file instead.
    }
}

bool HelpBuildDriver::fail() {
    m_build.progress().close();
    return false;
}

bool HelpBuildDriver::cancelled() {
    return m_build.progress().cancelled();
}

bool HelpBuildDriver::nextTopic(std::size_t done, std::size_t total) {
    m_build.progress().topicCount(done, total);
    return cancelled();
}

bool HelpBuildDriver::run() {
    const bool ok = runPhases();
    if (m_rtfWritten && m_smart.valid() && m_build.options.smartBuild &&
        m_build.mode() == BuildMode::Help && !m_build.exportMode())
        m_smart.notifyFilesStand();
    // Freed only now, off the build's path: while a large file is freed,
    // every sync on its disk waits.
    fileio::closeInBackground(std::move(m_replacedRtf));
    return ok;
}

// Every file the build may write or remove, checked before anything is.
bool HelpBuildDriver::outputsClear() const {
    const BuildMode mode = m_build.mode();
    if (mode == BuildMode::MissingHelpTopics)
        return true;
    const BuildPaths& p = m_build.paths;
    std::vector<std::filesystem::path> outputs{p.rtf};
    if (mode == BuildMode::Help) {
        outputs.insert(outputs.end(),
                       {p.hpj, p.hpo, p.bat, p.inc, p.hlp, contentsFilePath(m_build)});
        for (std::filesystem::path& extra : genIdFilePaths(m_build))
            outputs.push_back(std::move(extra));
    }
    return folder::outputsClearOfFolder(m_build.folder(), outputs);
}

bool HelpBuildDriver::runPhases() {
    m_analysisSkipped = m_rtfKept = m_rtfWritten = false;
    m_conversions = m_linked = 0;
    m_compiler.reset();
    // The one place of the build where running out of memory is caught.
    const std::optional<bool> done = guardMemory([this]() -> std::optional<bool> {
        if (!outputsClear())
            return fail();
        const HelpGenOptions& options = m_build.options;
        if (!options.justCompile) {
            if (!prepareAttributes())
                return fail();
            if (m_build.mode() == BuildMode::MissingHelpTopics) {
                m_build.progress().close();
                return true;
            }
            if (cancelled() || !loadRtfMacros(m_build) || cancelled() || !writeRtf())
                return fail();
            if (m_build.exportMode()) {
                m_build.progress().close();
                return true;
            }
            if (cancelled() || !writeHelpFiles() || cancelled())
                return fail();
        }
        return runCompiler();
    });
    return done ? *done : fail();
}

bool HelpBuildDriver::prepareAttributes() {
    const bool missingSearch = m_build.mode() == BuildMode::MissingHelpTopics;
    IBuildProgress& progress = m_build.progress();
    progress.setPhase(StringTable::text(msg::BuildingAttributes));
    progress.setDetail(
        StringTable::text(missingSearch ? msg::AnalyzingHelpTopics : msg::ProcessingTopics));

    bool loaded = false;
    if (!smartLoad(loaded))
        return false;
    if (loaded) {
        m_analysisSkipped = true;
        return true;
    }

    progress.setDetail(StringTable::text(msg::ProcessingTopics));
    m_smart.discard();
    const bool smart = m_build.options.smartBuild;
    if (smart)
        m_smart.discardTopicFiles();
    if (!analyzeAttributes(m_build))
        return false;
    // The search stops half-way through the analysis: its table has no
    // context strings or browse sequences, and no help build may take it.
    if (smart && !missingSearch && !writeSmartAnalysis(m_build, m_smart)) {
        messages().warning(msg::SmartWriteError);
        m_smart.discard();
    }
    return true;
}

bool HelpBuildDriver::smartLoad(bool& loaded) {
    loaded = false;
    if (!m_smart.valid() || !m_build.options.smartBuild)
        return true;
    const BuildMode mode = m_build.mode();
    if (mode != BuildMode::MissingHelpTopics &&
        m_smart.rtfWrittenInOtherMode(m_build.exportMode())) {
        m_smart.clearRtfRecord();
        m_smart.discardTopicFiles();
    }
    m_build.progress().setDetail(StringTable::text(msg::TryingSmartLoad));
    switch (readSmartAnalysis(m_build, m_smart)) {
    case SmartLoad::Loaded:
        loaded = true;
        break;
    case SmartLoad::Stale:
        break;
    case SmartLoad::ReadError:
        messages().warning(msg::SmartReadError);
        break;
    }
    return true;
}

bool HelpBuildDriver::writeHelpFiles() {
    const WindowsCompilerProbe probe = [this](const HelpBuild& b) {
        return windowsCompilerProbe(b);
    };
    return writeProjectFile(m_build, probe) && !cancelled() && writeContentsFile(m_build);
}

// Asked before the compiler step chooses its compiler, so it must not speak:
// whatever goes wrong in the lookup is told by the compiler step itself.
bool HelpBuildDriver::windowsCompilerProbe(const HelpBuild& b) const {
    if (!m_services.runner)
        return false;
    if (!b.globals.forceHelpCompilerToUse.empty())
        return ExecutableHeader::isWindowsHelpCompiler(b.globals.forceHelpCompilerToUse,
                                                       *m_services.runner);
    if (!m_services.associations)
        return false;
    const platform::AssociationResult found = m_services.associations->commandFor(b.paths.hpj);
    return found.found() &&
           ExecutableHeader::isWindowsHelpCompiler(found.program(), *m_services.runner);
}

bool HelpBuildDriver::runCompiler() {
    m_compiler = std::make_unique<CompilerStep>(m_build, m_services);
    if (!m_compiler->run())
        return false; // the compiler step has closed the progress window
    const HelpGenOptions& options = m_build.options;
    if (!options.justRtf)
        return true;
    m_build.progress().close();
    std::string text =
        MessageService::formatFromTable(msg::RtfFilesCreated, fullName(m_build.paths.rtf));
    if (options.generateInc)
        text += StringTable::text(msg::IncFileAlsoCreated);
    messages().show(BoxKind::Information, msg::RtfFilesCreated, MessageService::programName(),
                    text);
    return true;
}

} // namespace topicraft::helpgen
