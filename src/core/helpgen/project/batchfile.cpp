/*
 * Composes the batch file that runs a DOS help compiler, and writes it to disk or removes it. The
 * text is put together with bare line feeds, its paths converted one by one to the OEM character
 * set, and gets its CR LF line ends in one last step.
 */
#include "core/helpgen/project/batchfile.h"

#include "core/base/dospaths.h"
#include "core/base/fileio.h"
#include "core/base/filenames.h"
#include "core/base/messageservice.h"
#include "core/base/oemtext.h"
#include "core/base/stringring.h"
#include "core/helpgen/analysis/helpbuild.h"

namespace topicraft::helpgen {

namespace {

// Each line feed gains a carriage return whatever stands before it, so the text passed in must
// hold bare line feeds: a CR LF would come out as CR CR LF.
std::string withCrLf(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 16);
    for (char c : text) {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

// A compiler found on this system is named by its native path; one the
// author named (or the DOS default) is already in the form DOS reads.
std::string compilerText(const std::string& name) {
    if (!name.empty() && name.front() == '/')
        return dosPath(name);
    return name;
}

} // namespace

std::string batchFileText(const HelpBuild& build, bool errorLogSet) {
    const std::string bat = toOemValue(dosPath(build.paths.bat));
    std::string text = "ECHO OFF\n";
    text += StringTable::text(msg::BatchHintWin95);
    text += StringTable::text(msg::BatchHintPif);
    text += StringTable::text(msg::BatchHintWin31);
    const std::size_t lastBackslash = bat.rfind('\\');
    // CD does not change the current drive, so the drive goes on a line of its own and is cut from
    // the directory. For C:\help\a.bat the lines are C: and CD \help; for C:\a.bat nothing is left
    // after the cut, and a backslash stands for the root.
    if (lastBackslash != std::string::npos) {
        std::string directory = bat.substr(0, lastBackslash);
        if (directory.size() >= 2 && directory[1] == ':')
            directory.erase(0, 2);
        if (directory.empty())
            directory = "\\";
        text += formatText("%s\n%c:\nCD %s\n", StringTable::text(msg::BatchChangeDirectory),
                           bat.front(), directory);
    }
    text += toOemValue(compilerText(build.compiler.name)) + " ";
    text += toOemValue(dosPath(build.paths.hpj));
    if (!errorLogSet)
        text += " >" + toOemValue(dosPath(build.paths.hpo));
    text += "\nECHO ON\n";
    return withCrLf(text);
}

bool writeBatchFile(HelpBuild& build, bool errorLogSet) {
    const std::filesystem::path& bat = build.paths.bat;
    build.progress().setPhase(StringTable::text(msg::CreatingBatFile));
    build.progress().setDetail(displayName(bat));
    // The author may have edited the batch file of the last build.
    if (build.options.justCompile && fileio::nameExists(bat))
        return true;
    if (!fileio::replaceGeneratedFile(bat, batchFileText(build, errorLogSet))) {
        messages().error(msg::CantCreateKindFile, stringRing().load(msg::BatFileKind),
                         fullName(bat));
        return false;
    }
    return true;
}

void avoidBatchFile(HelpBuild& build) {
    build.progress().setPhase(StringTable::text(msg::AvoidingBatFile));
    fileio::removeFile(build.paths.bat);
}

} // namespace topicraft::helpgen
