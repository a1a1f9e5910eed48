#pragma once
// The batch file that runs a DOS help compiler: it changes to the folder's
// directory and compiles the project file there.

#include <string>

namespace topicraft::helpgen {

class HelpBuild;

// Writes the batch file, unless the build only runs the compiler and the
// author's batch file is already there. `errorLogSet` tells whether the
// project file names the error log; otherwise the batch file sends the
// compiler's output there. False after the message.
bool writeBatchFile(HelpBuild& build, bool errorLogSet);

// The text of the batch file (CR LF line ends, DOS character set).
std::string batchFileText(const HelpBuild& build, bool errorLogSet);

// A Windows compiler needs no batch file: an old one goes, so that nobody
// runs it by mistake.
void avoidBatchFile(HelpBuild& build);

} // namespace topicraft::helpgen
