#pragma once
// How a Windows help compiler is started: its switches from the program INI
// (HcwCmdLineSwitches), always with /C so that it compiles on its own, then
// the project file. Where wine is installed the compiler runs inside it and
// sees the project file under wine's drive for the root directory.

#include "core/platform/iprocessrunner.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace topicraft::helpgen {

struct CompilerCommand {
    platform::ProcessRequest request;
    // The command line as the compiler sees it, for the message of a failed start.
    std::string shown;

    // The switches for a value of HcwCmdLineSwitches (as read: at most 49
    // characters): "/C /R" when it is missing, empty or NONE; else the value
    // upper-cased, with " /C" added (after cutting it to 47 characters) when
    // it has no /C of its own.
    static std::string switches(std::string_view iniValue);
    // A Unix path as a Windows program under wine names it: wine's Z: drive
    // is the root directory.
    static std::string windowsPath(const std::filesystem::path& path);
    // `wine`: the wine program, or nothing to start the compiler as it is.
    static CompilerCommand forWindowsCompiler(std::string_view compiler, std::string_view switches,
                                              const std::filesystem::path& projectFile,
                                              const std::optional<std::filesystem::path>& wine);
};

} // namespace topicraft::helpgen
