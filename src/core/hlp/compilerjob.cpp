#include "core/hlp/compilerjob.h"

#include "core/base/ansi.h"
#include "core/base/fileio.h"
#include "core/hlp/diagnostics.h"
#include "core/hlp/helpcompiler.h"
#include "core/hlp/projectreader.h"
#include "core/hlp/rtfreader.h"

namespace topicraft::hlp {

namespace {

// Outside files are read up to this size; beyond it a source is refused
// rather than held in memory.
constexpr std::uintmax_t kMaxSourceSize = 64u << 20;

bool loadBounded(const std::filesystem::path& path, std::string& out) {
    std::error_code ec;
    std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec || size > kMaxSourceSize || !std::filesystem::is_regular_file(path, ec))
        return false;
    return fileio::readWholeFile(path, out);
}

std::string results(const Diagnostics& d) {
    std::string out;
    for (const std::string& line : d.lines())
        out += line + "\r\n";
    return out;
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
    if (!loadBounded(projectFile, text)) {
        diag.error("", "cannot read the project file " + projectFile.string());
    } else {
        project = ProjectReader(diag).read(text, projectFile);
        if (project.files.empty())
            diag.error(projectFile.filename().string(), "[FILES] names no RTF file");
        std::vector<HelpTopic> topics;
        for (const std::filesystem::path& rtfPath : project.files) {
            std::string rtf;
            if (!loadBounded(rtfPath, rtf)) {
                diag.error("", "cannot read the RTF file " + rtfPath.string());
                continue;
            }
            RtfReader(diag, rtfPath.filename().string()).read(rtf, topics);
        }
        if (diag.errorCount() == 0) {
            HelpCompiler compiler(diag, loadBounded);
            std::optional<std::string> hlp = compiler.compile(project, std::move(topics));
            if (hlp && !fileio::replaceGeneratedFile(hlpPath, *hlp))
                diag.error("", "cannot write the help file " + hlpPath.string());
            else if (hlp)
                diag.note(hlpPath.filename().string() + " written: " + std::to_string(hlp->size()) +
                          " bytes, " + std::to_string(diag.warningCount()) + " warning(s)");
        }
    }
    if (diag.errorCount() > 0)
        diag.note(std::to_string(diag.errorCount()) + " error(s); no help file written");
    const std::string out = results(diag);
    console << out;
    if (!project.errorLog.empty() && !fileio::replaceGeneratedFile(project.errorLog, out)) {
        console << "Error: cannot write the results file " << project.errorLog.string() << "\r\n";
        return 1;
    }
    return diag.errorCount() == 0 ? 0 : 1;
}

} // namespace topicraft::hlp
