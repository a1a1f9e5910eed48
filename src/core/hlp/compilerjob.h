#pragma once
// One run of the help compiler on a project file: reads the project and its
// RTF files, writes the .HLP beside the project (only when there was no
// error) and the results file named by ERRORLOG, and echoes the results to
// `console`.

#include <filesystem>
#include <ostream>

namespace topicraft::hlp {

// 0 when the help file was written without errors, 1 otherwise.
int runCompilerJob(const std::filesystem::path& projectFile, std::ostream& console);

// FILE.HPJ -> FILE.HLP (the extension's case follows the project's).
std::filesystem::path helpFileFor(const std::filesystem::path& projectFile);

} // namespace topicraft::hlp
