#pragma once
// What the help compiler's results file (HPO) says: a line that begins with
// "Error" or "Warning", in any letter case, is an error or a warning. The word
// anywhere else in a line counts for nothing.

#include <filesystem>

namespace topicraft::helpgen {

struct CompilerResults {
    bool opened = false; // a regular file could be opened under the name
    bool errors = false;
    bool warnings = false;

    // Reads the file in pieces, so a results file of any size costs a buffer.
    static CompilerResults scan(const std::filesystem::path& resultsFile);
};

} // namespace topicraft::helpgen
