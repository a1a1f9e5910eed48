#pragma once
// One help build from options to started compiler: the attribute analysis
// (or its smart reload), the RTF macros, the RTF file (kept, smart-linked
// from per-topic RTF, or written whole), the project and contents files and
// the compiler step. The Help Generation dialog runs it after OK; the
// command line runs it with the folder's stored options.
//
// A build that fails or is cancelled in any phase leaves the smart-build
// state either invalid or true to the files it describes; every file it
// writes replaces the old one only when complete.

#include "core/base/uniquefd.h"
#include "core/helpgen/compiler/compilerservices.h"
#include "core/helpgen/compiler/compilerstep.h"
#include "core/helpgen/rtf/helprtfwriter.h"
#include "core/helpgen/smart/smartbuildstate.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace topicraft {
class ByteSink;
}

namespace topicraft::helpgen {

class TopicConverterAhead;

class HelpBuild;

class HelpBuildDriver {
public:
    // `services` may leave writeBatchFile empty: the ERRORLOG entry and the
    // batch file of the project are written then.
    HelpBuildDriver(HelpBuild& build, SmartBuildState& smart, CompilerServices services);
    ~HelpBuildDriver();
    HelpBuildDriver(const HelpBuildDriver&) = delete;
    HelpBuildDriver& operator=(const HelpBuildDriver&) = delete;

    // Export mode: the selected topics, in list order.
    void setExportTopics(std::vector<std::string> topics) { m_exportTopics = std::move(topics); }

    // The whole build; false after the message. In the missing-HelpTopic
    // search it ends after the analysis with the records in the build's
    // topic table; in export mode after the RTF file.
    bool run();

    // The compiler step's state after run(): waiting, outcome, Stop Waiting.
    CompilerStep* compiler() { return m_compiler.get(); }

    // What the last run did, for those who want to know why it was quick.
    bool analysisSkipped() const { return m_analysisSkipped; }
    bool rtfKept() const { return m_rtfKept; }
    // Topics converted into RTF (not taken from their per-topic files).
    std::size_t conversions() const { return m_conversions; }
    // Topics whose RTF was taken from an earlier build.
    std::size_t linked() const { return m_linked; }
    // The RTF file stands as this build wants it (written or kept), whatever
    // came after it.
    bool rtfWritten() const { return m_rtfWritten; }

private:
    bool runPhases();
    bool outputsClear() const;
    bool fail();
    bool cancelled();
    // The count of the topic phase told, then the cancellation poll.
    bool nextTopic(std::size_t done, std::size_t total);
    bool prepareAttributes();
    bool smartLoad(bool& loaded);
    bool writeRtf();
    bool writeRtfFile(ByteSink& sink, const RtfWriteOptions& options);
    bool linkTopics(HelpRtfWriter& writer, ByteSink& sink,
                    const std::vector<const HelpTopicTable::Entry*>& topics);
    bool writePendingRun(HelpRtfWriter& writer, ByteSink& sink);
    // `stored`: the topic's kept RTF, as looked up once for the build.
    bool linkTopic(HelpRtfWriter& writer, ByteSink& sink, const HelpTopicTable::Entry& entry,
                   const std::optional<SmartBuildState::CachedRtf>& stored, bool& linkedBefore);
    bool convertAndKeep(HelpRtfWriter& writer, ByteSink& sink, const HelpTopicTable::Entry& entry);
    bool linkError(const HelpTopicTable::Entry& entry);
    std::vector<const HelpTopicTable::Entry*> topicsToWrite() const;
    bool writeHelpFiles();
    bool runCompiler();
    bool windowsCompilerProbe(const HelpBuild& build) const;

    HelpBuild& m_build;
    SmartBuildState& m_smart;
    CompilerServices m_services;
    std::vector<std::string> m_exportTopics;
    std::unique_ptr<CompilerStep> m_compiler;
    bool m_analysisSkipped = false;
    bool m_rtfKept = false;
    bool m_rtfWritten = false;
    std::size_t m_conversions = 0;
    std::size_t m_linked = 0;
    // Cached topic RTF waiting to go out with its neighbours in one copy.
    struct Pending {
        const HelpTopicTable::Entry* entry;
        SmartBuildState::CachedRtf rtf;
    };
    std::vector<Pending> m_pending;
    // Where runs of cached RTF are read and checked before they go out.
    static constexpr std::size_t kLinkPiece = std::size_t{1} << 20;
    std::unique_ptr<char[]> m_linkBuffer;
    // The RTF file this build replaced, freed once the build's files stand.
    fileio::UniqueFd m_replacedRtf;
    // While a smart build links: the topics without kept RTF, in document
    // order, converted ahead, and the next of them to come.
    TopicConverterAhead* m_ahead = nullptr;
    std::vector<const HelpTopicTable::Entry*> m_fresh;
    // The kept RTF of every topic of the document, in its order.
    std::vector<std::optional<SmartBuildState::CachedRtf>> m_kept;
    std::size_t m_nextFresh = 0;
};

} // namespace topicraft::helpgen
