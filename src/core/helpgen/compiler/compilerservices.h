#pragma once
// What the compiler step needs from the program around it. The desktop
// program hands in its process runner (which posts the end of the compiler
// to the Help Generation dialog), its associations and its text viewer; the
// command line and the tests hand in the core's own.

#include <filesystem>
#include <functional>
#include <string_view>

namespace topicraft::platform {
class IAssociations;
class IProcessRunner;
} // namespace topicraft::platform
namespace topicraft::settings {
class ProgramSettings;
}

namespace topicraft::helpgen {

class HelpBuild;

struct CompilerServices {
    platform::IProcessRunner* runner = nullptr;
    const platform::IAssociations* associations = nullptr;
    const settings::ProgramSettings* settings = nullptr;
    // Sets the ERRORLOG entry of the project file and writes the batch file
    // for a DOS compiler; false after its message.
    std::function<bool(HelpBuild&)> writeBatchFile;
    // The modal text viewer on a file: 1 when the user closed it, 2 when it
    // closed itself because the file could not be shown, 0 when it could not
    // be created. Without one the results are not shown.
    std::function<int(std::string_view caption, const std::filesystem::path& file)> showTextFile;
};

} // namespace topicraft::helpgen
