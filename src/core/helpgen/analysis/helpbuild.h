#pragma once
// The state of one help build: the folder and its options, the files the
// build writes, the flags read when it starts, and everything the attribute
// analysis finds for the phases that follow it (RTF, context ids, project and
// contents files, the compiler step). A build object lives while the build's
// dialog is open; the phases share it and nothing else.

#include "core/helpgen/analysis/globalhelpoptions.h"
#include "core/helpgen/analysis/helpgenoptions.h"
#include "core/helpgen/analysis/helptopictable.h"
#include "core/helpgen/analysis/ibuildprogress.h"
#include "core/helpgen/analysis/itopicopener.h"
#include "core/tcml/statementparser.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace topicraft::folder {
class Folder;
}
namespace topicraft::platform {
class IFontCatalogue;
}

namespace topicraft::helpgen {

enum class BuildMode { Help, RtfExport, MissingHelpTopics };

struct BuildPaths {
    std::filesystem::path rtf, hpj, hpo, bat, inc, hlp;
    // The folder file's base name with every character but a letter, digit,
    // '.' or '_' made '_': the prefix of the browse strings.
    std::string browsePrefix;

    // Named after the folder file (`UNTITLED` in `programDirectory` for an
    // untitled folder), the extension replaced.
    static BuildPaths forFolder(const std::filesystem::path& folderPath, bool untitled,
                                const std::filesystem::path& programDirectory);
};

// Section RareUsageFlags of the program's settings, read when a build starts.
struct BuildIniFlags {
    bool hpjNoOemConvert = false;
    bool runHpjCompile = false;
    bool noResolveContextClashes = false;
};

// The help compiler of this build, chosen by the compiler step.
struct CompilerChoice {
    // forceHelpCompilerToUse, or the program associated with the project file.
    std::string name;
    // Named by forceHelpCompilerToUse.
    bool forced = false;
    // A Windows program (NE or PE executable); any other file is a DOS program.
    bool windows = false;
};

// Thrown on a thread that converts topics ahead where a topic needs what
// only the user-interface thread may touch (a box, a parser the build
// shares): the topic is given up there and converted in its turn.
struct ConvertOnMainThread {};

class HelpBuild {
public:
    // `paths`: where the build writes; for an untitled folder the caller
    // knows the program directory the files belong in.
    HelpBuild(folder::Folder& folder, BuildMode mode, BuildPaths paths);
    HelpBuild(const HelpBuild&) = delete;
    HelpBuild& operator=(const HelpBuild&) = delete;

    folder::Folder& folder() const { return *m_folder; }
    BuildMode mode() const { return m_mode; }
    bool exportMode() const { return m_mode == BuildMode::RtfExport; }

    HelpGenOptions options;
    BuildPaths paths;
    BuildIniFlags iniFlags;
    CompilerChoice compiler;
    // Browse sequences off for this build (the remove-browse-buttons option).
    bool browseOff() const { return options.removeBrowse; }
    // A tag of an IFTAG, IFNOTTAG, SkipIfTag or SkipIfNotTag statement.
    bool tagInUse(std::string_view tag) const;

    // Filled by the attribute analysis.
    GlobalHelpOptions globals;
    HelpTopicTable topics;
    // ListBrowseGroup statements exist and browse sequences are on.
    bool browseGroupsDefined = false;
    // Filled by the RTF macro loading: RtfMacro, RtfLinkMacro, RtfFont and
    // DefineWin instances (the built-in ones first), and the parser of the
    // in-text HelpMacro, JumpToContext and RefToContext statements.
    tcml::StatementParser rtfMacros;
    tcml::StatementParser inTextStatements;

    // The author let full help-file paths in jumps stand, once for the build.
    bool fullHlpPathAccepted = false;
    // Switched on when the project file is meant for a Windows compiler.
    bool noOem = false;
    // Project-file text is written as it stands, not in the DOS character set.
    bool noOemMode() const { return noOem || iniFlags.hpjNoOemConvert || compiler.windows; }

    // Where texts, cancellation and error positions go; never null.
    IBuildProgress& progress() const { return *m_progress; }
    void setProgress(IBuildProgress* p) { m_progress = p ? p : &m_quietProgress; }
    // Null when nobody can open a topic (errors are then only shown).
    ITopicOpener* opener() const { return m_opener; }
    void setOpener(ITopicOpener* o) { m_opener = o; }
    // Does nothing on a thread that converts topics ahead: such a topic is
    // converted again on the user-interface thread, which opens it.
    void openTopicAt(std::string_view topic, std::uint32_t offset) const;
    // Marks the calling thread as one that converts topics ahead.
    static void setConvertingAhead(bool on);
    static bool convertingAhead();
    const platform::IFontCatalogue* fonts() const { return m_fonts; }
    void setFonts(const platform::IFontCatalogue* f) { m_fonts = f; }

private:
    folder::Folder* m_folder;
    BuildMode m_mode;
    QuietBuildProgress m_quietProgress;
    IBuildProgress* m_progress = &m_quietProgress;
    ITopicOpener* m_opener = nullptr;
    const platform::IFontCatalogue* m_fonts = nullptr;
};

} // namespace topicraft::helpgen
