/*
 * Puts the help project file in place by one of three routes: an existing file is kept, a custom
 * one is copied, or the text is generated in memory and then replaces the file. Only the
 * generating route asks which compiler is used, and it does so before the sections are written
 * because they depend on the answer. setErrorLogEntry is a separate step that edits one entry of
 * the same file.
 */
#include "core/helpgen/projectfile.h"

#include "core/base/ansi.h"
#include "core/base/bytesink.h"
#include "core/base/fileio.h"
#include "core/base/filenames.h"
#include "core/base/messageservice.h"
#include "core/base/stringring.h"
#include "core/folder/folder.h"
#include "core/helpgen/dospaths.h"
#include "core/helpgen/helpbuild.h"
#include "core/helpgen/lzexpand.h"
#include "core/helpgen/oemtext.h"
#include "core/settings/inifile.h"

namespace topicraft::helpgen {

namespace {

bool reportWriteError(const HelpBuild& build) {
    messages().error(msg::CantWriteFile, stringRing().load(msg::ProjectFileKind),
                     fullName(build.paths.hpj));
    return false;
}

bool copyCustomProjectFile(HelpBuild& build) {
    const std::string& custom = build.globals.customHpjFile;
    const std::filesystem::path source =
        nativePath(custom, fileio::directoryOf(build.folder().path()));
    std::string bytes;
    bool ok = fileio::readWholeFile(source, bytes);
    // The custom file may be LZ compressed; it is expanded first, so the project file holds plain
    // text.
    if (ok && isLzCompressed(bytes)) {
        std::string expanded;
        ok = expandLz(bytes, expanded);
        bytes = std::move(expanded);
    }
    // A failed read or expansion skips the replacement and leaves the existing project file
    // untouched.
    ok = ok && fileio::replaceGeneratedFile(build.paths.hpj, bytes);
    if (!ok)
        messages().error(msg::CantCopyCustomHpj, ansi::toUtf8(custom), fullName(build.paths.hpj));
    return ok;
}

} // namespace

bool writeProjectFile(HelpBuild& build, const WindowsCompilerProbe& probe) {
    const std::filesystem::path& hpj = build.paths.hpj;
    build.progress().setPhase(StringTable::text(msg::WritingProjectFile));
    build.progress().setDetail(displayName(hpj));

    const bool exists = fileio::nameExists(hpj);
    // keepHpj counts only when there is a file to keep; this return also leaves build.noOem
    // unchanged.
    if (exists && build.options.keepHpj)
        return true;
    if (!build.globals.customHpjFile.empty())
        return copyCustomProjectFile(build);
    // The compiler is found through the program associated with the file,
    // so the file has to be there before it is asked for.
    if (!exists && !fileio::replaceGeneratedFile(hpj, "\r\n"))
        return reportWriteError(build);

    // Without a probe, the compiler setting of the build decides.
    const bool windowsCompiler = probe ? probe(build) : build.compiler.windows;
    // Only switched on here: a false answer leaves an earlier true standing.
    if (windowsCompiler)
        build.noOem = true;

    std::string text;
    MemoryByteSink sink(text);
    if (!writeProjectSections(build, sink, windowsCompiler))
        return false;
    if (!fileio::replaceGeneratedFile(hpj, text))
        return reportWriteError(build);
    return true;
}

bool setErrorLogEntry(HelpBuild& build) {
    const std::string path = toOemValue(dosPath(build.paths.hpo));
    return settings::IniFile(build.paths.hpj).writeString("OPTIONS", "ERRORLOG", path);
}

} // namespace topicraft::helpgen
