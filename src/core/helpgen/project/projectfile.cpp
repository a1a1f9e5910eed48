#include "core/helpgen/project/projectfile.h"

#include "core/base/ansi.h"
#include "core/base/bytesink.h"
#include "core/base/dospaths.h"
#include "core/base/fileio.h"
#include "core/base/filenames.h"
#include "core/base/messageservice.h"
#include "core/base/oemtext.h"
#include "core/base/stringring.h"
#include "core/folder/folder.h"
#include "core/helpgen/analysis/helpbuild.h"
#include "core/helpgen/project/lzexpand.h"
#include "core/helpgen/project/projectvalues.h"
#include "core/settings/inifile.h"

#include <optional>

namespace topicraft::helpgen {

namespace {

bool reportWriteError(const HelpBuild& build) {
    messages().error(msg::CantWriteFile, stringRing().load(msg::ProjectFileKind),
                     fullName(build.paths.hpj));
    return false;
}

// A project file is a page of text; anything bigger, or what a device or a
// pipe would go on giving, is no project file.
constexpr std::size_t kMaxCustomProjectSize = std::size_t{4} << 20;

bool copyCustomProjectFile(HelpBuild& build) {
    const std::string& custom = build.globals.customHpjFile;
    const std::filesystem::path source =
        nativePath(custom, fileio::directoryOf(build.folder().path()));
    std::string bytes;
    fileio::ReadRefusal why = fileio::readRegularFile(source, kMaxCustomProjectSize, bytes);
    bool ok = why == fileio::ReadRefusal::None;
    if (ok && isLzCompressed(bytes)) {
        std::string expanded;
        bool tooLarge = false;
        ok = expandLz(bytes, expanded, kMaxCustomProjectSize, &tooLarge);
        if (tooLarge)
            why = fileio::ReadRefusal::TooLarge;
        bytes = std::move(expanded);
    }
    ok = ok && fileio::replaceGeneratedFile(build.paths.hpj, bytes);
    if (ok)
        return true;
    const std::string shown = ansi::toUtf8(custom);
    if (why == fileio::ReadRefusal::NotRegular)
        messages().error(msg::CustomHpjNotRegular, shown, fullName(build.paths.hpj));
    else if (why == fileio::ReadRefusal::TooLarge)
        messages().error(msg::CustomHpjTooLarge, shown, static_cast<int>(kMaxCustomProjectSize),
                         fullName(build.paths.hpj));
    else
        messages().error(msg::CantCopyCustomHpj, shown, fullName(build.paths.hpj));
    return false;
}

// The ERRORLOG value naming the build's results file; nothing when its path
// cannot stand on a line (a line break would give the project a line of its
// own: the batch file then redirects the output instead, as for any other
// failure).
std::optional<std::string> errorLogValue(const HelpBuild& build) {
    if (holdsControlCharacter(dosPath(build.paths.hpo)))
        return std::nullopt;
    // In the character set of the rest of the file, which the compiler
    // reads in one set.
    const std::string name = dosPathFrom(build.paths.hpj, build.paths.hpo);
    return build.noOemMode() ? name : toOemValue(name);
}

} // namespace

bool writeProjectFile(HelpBuild& build, const WindowsCompilerProbe& probe) {
    const std::filesystem::path& hpj = build.paths.hpj;
    build.progress().setPhase(StringTable::text(msg::WritingProjectFile));
    build.progress().setDetail(displayName(hpj));

    const bool exists = fileio::nameExists(hpj);
    if (exists && build.options.keepHpj)
        return true;
    if (!build.globals.customHpjFile.empty())
        return copyCustomProjectFile(build);
    // The compiler is found through the program associated with the file,
    // so the file has to be there before it is asked for.
    if (!exists && !fileio::replaceGeneratedFile(hpj, "\r\n"))
        return reportWriteError(build);

    const bool windowsCompiler = probe ? probe(build) : build.compiler.windows;
    if (windowsCompiler)
        build.noOem = true;

    std::string text;
    MemoryByteSink sink(text);
    if (!writeProjectSections(build, sink, windowsCompiler))
        return false;
    // A DOS compiler's results file is named in the file as it is written:
    // set by a second write, a kill between the two would leave a project
    // file that no build meant. The compiler step then finds it in place.
    if (!windowsCompiler) {
        if (const std::optional<std::string> value = errorLogValue(build)) {
            if (std::optional<std::string> with =
                    settings::IniFile::withValue(text, "OPTIONS", "ERRORLOG", *value))
                text = std::move(*with);
        }
    }
    if (!fileio::replaceGeneratedFile(hpj, text))
        return reportWriteError(build);
    return true;
}

bool setErrorLogEntry(HelpBuild& build) {
    const std::optional<std::string> value = errorLogValue(build);
    return value && settings::IniFile(build.paths.hpj).writeString("OPTIONS", "ERRORLOG", *value);
}

} // namespace topicraft::helpgen
