#pragma once
// Where the program's read-only data is: the own help and the sample folder.
// An installed program finds them in its data directory (share/topicraft
// beside its bin directory); one that runs from its build tree takes the help
// pages from the source tree and the sample folder from the build tree, where
// the build makes it from its text. TOPICRAFT_DATA_DIR names another data
// directory (tests, a relocated copy).

#include <filesystem>

namespace topicraft::app {

class ProgramData {
public:
    static constexpr const char* kSampleFolderName = "SAMPLHLP.QXN";

    static std::filesystem::path helpDirectory();
    static std::filesystem::path sampleFolder();
    // The ZestMenu of snippets the program comes with.
    static constexpr const char* kDefaultZestMenuName = "QXMENUR.QXN";
    static std::filesystem::path defaultZestMenu();
    // Whether the data comes from a data directory (installed or named),
    // which the user may not be able to write.
    static bool installed() { return !dataDirectory().empty(); }

private:
    // The installed or named data directory; empty in a build tree.
    static std::filesystem::path dataDirectory();
};

} // namespace topicraft::app
