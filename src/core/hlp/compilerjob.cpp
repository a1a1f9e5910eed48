#include "core/hlp/compilerjob.h"

#include "core/base/ansi.h"
#include "core/base/fileio.h"
#include "core/hlp/diagnostics.h"
#include "core/hlp/helpcompiler.h"
#include "core/hlp/projectreader.h"
#include "core/hlp/rtfreader.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace topicraft::hlp {

namespace {

namespace fs = std::filesystem;

std::string results(const Diagnostics& d) {
    std::string out;
    for (const std::string& line : d.lines())
        out += line + "\r\n";
    return out;
}

// True when `inner` lies in `dir` or below it (not `dir` itself), both
// taken with their links resolved: a link in the project directory that
// points elsewhere leads elsewhere.
bool liesBelow(const fs::path& inner, const fs::path& dir) {
    std::error_code ec1, ec2;
    const fs::path i = fs::weakly_canonical(fs::absolute(inner, ec1), ec1);
    const fs::path d = fs::weakly_canonical(fs::absolute(dir, ec2), ec2);
    if (ec1 || ec2)
        return false;
    const fs::path relative = i.lexically_relative(d);
    return !relative.empty() && relative != "." && *relative.begin() != "..";
}

// True when another program holds the file locked, as an open folder holds
// its file: on the system the help files are for, a file opened without
// sharing cannot be written by anybody else either.
bool lockedByAnother(const fs::path& path) {
    fileio::UniqueFd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!fd)
        return false;
    return ::flock(fd.get(), LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
}

// The project file and every file it names for the compile to read.
std::vector<fs::path> projectInputs(const Project& project, const fs::path& projectFile) {
    std::vector<fs::path> inputs{projectFile};
    for (const auto* list : {&project.files, &project.includes, &project.baggage, &project.bitmaps})
        inputs.insert(inputs.end(), list->begin(), list->end());
    return inputs;
}

// Why the results file may not go where the project says; empty when it may.
// It must never replace what the compile reads or writes — its own project
// included — nor a file that a program holds locked (the author's open
// folder), nor land outside the project's directory: a project file is often
// written from text that is not all the author's own, and the compiler
// cannot tell the author's lines from pasted ones.
std::string resultsFileProblem(const Project& project, const fs::path& projectFile,
                               const fs::path& hlpPath, const std::vector<fs::path>& read) {
    const fs::path& log = project.errorLog;
    const fs::path dir = fileio::directoryOf(projectFile);
    if (!liesBelow(log, dir))
        return "the results file " + log.string() + " lies outside the project's directory " +
               dir.string();
    std::vector<fs::path> inputs = projectInputs(project, projectFile);
    inputs.push_back(hlpPath);
    inputs.insert(inputs.end(), read.begin(), read.end());
    for (const fs::path& input : inputs)
        if (fileio::sameFile(log, input))
            return "the results file " + log.string() + " would replace " + input.string() +
                   ", which this compile reads or writes";
    if (lockedByAnother(log))
        return "the results file " + log.string() + " is held open by another program";
    return {};
}

// Takes the help file of an earlier run away before this one reads its
// sources, so that a run that fails leaves no help file to be tested as its
// result. Only the name goes: a link under it is removed, never followed.
// A help file that is also one of the sources stays (the run is refused).
void removeEarlierHelpFile(const fs::path& hlpPath, const Project& project,
                           const fs::path& projectFile, Diagnostics& diag) {
    if (!fileio::nameExists(hlpPath))
        return;
    std::error_code ec;
    if (!fs::is_symlink(hlpPath, ec)) {
        for (const fs::path& input : projectInputs(project, projectFile))
            if (fileio::sameFile(hlpPath, input)) {
                diag.error("", "the help file " + hlpPath.string() + " would replace " +
                                   input.string() + ", which this compile reads");
                return;
            }
        // The write would refuse it too: the author protected it.
        if (fileio::isReadOnlyFile(hlpPath)) {
            diag.error("", "the help file " + hlpPath.string() + " is read-only");
            return;
        }
    }
    if (!fileio::removeFile(hlpPath))
        diag.error("", "cannot remove the help file " + hlpPath.string() +
                           " of an earlier run; this run would leave it in place");
}

} // namespace

std::filesystem::path helpFileFor(const std::filesystem::path& projectFile) {
    std::string ext = projectFile.extension().string();
    bool lower = !ext.empty() && ext != ansi::upper(ext);
    std::filesystem::path out = projectFile;
    out.replace_extension(lower ? ".hlp" : ".HLP");
    return out;
}

int runCompilerJob(const std::filesystem::path& projectFile, std::ostream& console) {
    Diagnostics diag;
    Project project;
    std::string text;
    const std::filesystem::path hlpPath = helpFileFor(projectFile);
    // Every file the compile read, for the check of the results file.
    std::vector<fs::path> read;
    auto load = [&](const fs::path& path, std::string& out) {
        const fileio::ReadRefusal why = fileio::readRegularFile(path, kMaxSourceSize, out);
        if (why == fileio::ReadRefusal::None)
            read.push_back(path);
        return why;
    };
    // The compiler's pieces of the file (see HlpContainer::layOut).
    std::optional<std::vector<std::string_view>> hlp;
    // The compiler reads bitmaps and baggage; those count as read only when
    // the compile gets to its end, as it does after sources without errors.
    std::vector<fs::path> compileRead;
    HelpCompiler compiler(diag, [&](const fs::path& path, std::string& out) {
        const fileio::ReadRefusal why = fileio::readRegularFile(path, kMaxSourceSize, out);
        if (why == fileio::ReadRefusal::None)
            compileRead.push_back(path);
        return why;
    });
    if (const fileio::ReadRefusal why = load(projectFile, text); why != fileio::ReadRefusal::None) {
        diag.unreadable("", "project file", projectFile, why);
        removeEarlierHelpFile(hlpPath, project, projectFile, diag);
    } else {
        project = ProjectReader(diag).read(text, projectFile);
        removeEarlierHelpFile(hlpPath, project, projectFile, diag);
        if (project.files.empty())
            diag.error(projectFile.filename().string(), "[FILES] names no RTF file");
        // Each topic is compiled as soon as it is read, while the sources
        // have given no error: the topics are never all held at once.
        compiler.begin(project);
        const RtfReader::TopicSink compile = [&](HelpTopic&& topic) {
            if (diag.errorCount() == 0)
                compiler.add(std::move(topic));
        };
        for (std::size_t i = 0; i < project.files.size(); ++i) {
            const std::filesystem::path& rtfPath = project.files[i];
            std::string rtf;
            if (const fileio::ReadRefusal why = load(rtfPath, rtf);
                why != fileio::ReadRefusal::None) {
                // The line shows what the project wrote, the path where we looked.
                diag.unreadable(i < project.filesWhere.size() ? project.filesWhere[i] : "",
                                "RTF file", rtfPath, why);
                continue;
            }
            RtfReader(diag, rtfPath.filename().string()).read(rtf, compile);
        }
        if (diag.errorCount() == 0) {
            hlp = compiler.finish();
            read.insert(read.end(), compileRead.begin(), compileRead.end());
        }
    }
    // Checked before anything is written: a refused results file also means
    // no help file, so that a build never takes an unreported run for clean.
    if (!project.errorLog.empty()) {
        const std::string problem = resultsFileProblem(project, projectFile, hlpPath, read);
        if (!problem.empty()) {
            diag.error("", problem);
            project.errorLog.clear();
            hlp.reset();
        }
    }
    if (hlp && !fileio::replaceGeneratedFile(hlpPath, *hlp)) {
        diag.error("", "cannot write the help file " + hlpPath.string());
    } else if (hlp) {
        std::size_t size = 0;
        for (std::string_view piece : *hlp)
            size += piece.size();
        diag.note(hlpPath.filename().string() + " written: " + std::to_string(size) + " bytes, " +
                  std::to_string(diag.warningCount()) + " warning(s)");
    }
    if (diag.errorCount() > 0)
        diag.note(std::to_string(diag.errorCount()) + " error(s); no help file written");
    const std::string out = results(diag);
    console << out;
    bool written = true;
    if (!project.errorLog.empty() && !fileio::replaceGeneratedFile(project.errorLog, out)) {
        console << "Error: cannot write the results file " << project.errorLog.string() << "\r\n";
        written = false;
    }
    // Results nobody can read are a failed run, however clean they were.
    console.flush();
    if (!console)
        written = false;
    return written && diag.errorCount() == 0 ? 0 : 1;
}

} // namespace topicraft::hlp
