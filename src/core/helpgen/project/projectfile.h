#pragma once
// The help project file (HPJ): what the help compiler is told about the help
// file to build — options, the RTF file, the context-id map, the secondary
// windows and the startup macros — as the build and the folder's special
// topics ask for it.

#include <functional>

namespace topicraft {
class ByteSink;
}

namespace topicraft::helpgen {

class HelpBuild;

// Asked once the project file exists (the compiler association looks for a
// program by the file): will a Windows help compiler compile it?
using WindowsCompilerProbe = std::function<bool(const HelpBuild&)>;

// Writes the project file of the build, or copies the folder's custom one
// over it, or keeps it as it is when the author asked for that. The file is
// replaced only by a complete new one. Without a probe, the build's compiler
// flag tells whether a Windows compiler is used. False after the message.
bool writeProjectFile(HelpBuild& build, const WindowsCompilerProbe& probe = {});

// The sections of the project file into `sink`; `windowsCompiler` adds the
// default font line that only the Windows compiler reads. False after the
// message (a failing sink included).
bool writeProjectSections(HelpBuild& build, ByteSink& sink, bool windowsCompiler);

// Points the compiler's ERRORLOG option at the build's error log file. False
// (without a message) when the project file could not take it; the batch
// file then redirects the compiler's output instead.
bool setErrorLogEntry(HelpBuild& build);

} // namespace topicraft::helpgen
