/*
 * Runs pandoc through the shell and hands back its exit result, output and error text by way of
 * files beside the input.
 */
#include "pandoc.h"

#include "tempdir.h"

#include <cstdlib>
#include <sys/wait.h>

namespace topicraft::testing {

bool commandExists(const char* name) {
    const std::string probe = std::string("command -v ") + name + " >/dev/null 2>&1";
    return std::system(probe.c_str()) == 0;
}

bool pandocInstalled() {
    return commandExists("pandoc");
}

PandocRun pandocJson(const std::filesystem::path& rtf) {
    std::filesystem::path json = rtf, errors = rtf;
    // Appends to the whole name: a.rtf gives a.rtf.json, so the input is not overwritten.
    json += ".json";
    errors += ".errors";
    const std::string command = "pandoc -f rtf -t json '" + rtf.string() + "' > '" + json.string() +
                                "' 2> '" + errors.string() + "'";
    const int status = std::system(command.c_str());
    PandocRun r;
    // The exit code means something only after a normal exit; a pandoc killed by a signal is not
    // ok.
    r.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    r.json = readFileBytes(json);
    r.errors = readFileBytes(errors);
    return r;
}

} // namespace topicraft::testing
