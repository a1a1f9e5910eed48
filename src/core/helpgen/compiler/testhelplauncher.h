#pragma once
// Opening a built help file for testing, after a successful build and from
// the Test Help command: the help file goes to the program associated with
// its extension (a WinHelp viewer under wine, say), started in the help
// file's directory.

#include <filesystem>

namespace topicraft::platform {
class IAssociations;
class IProcessRunner;
} // namespace topicraft::platform

namespace topicraft::helpgen {

class TestHelpLauncher {
public:
    // True when the viewer was started; false after the message that says
    // why not (no viewer for help files, or one that would not start).
    static bool open(const std::filesystem::path& helpFile,
                     const platform::IAssociations& associations, platform::IProcessRunner& runner);
    // The Test Help command of a folder: its help file is the folder file
    // with the extension HLP (UNTITLED.HLP in `programDirectory` for an
    // untitled folder). False after the message when there is none.
    static bool command(const std::filesystem::path& folderFile, bool untitled,
                        const std::filesystem::path& programDirectory,
                        const platform::IAssociations& associations,
                        platform::IProcessRunner& runner);
};

} // namespace topicraft::helpgen
