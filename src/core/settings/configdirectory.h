#pragma once
// Where the settings files live. The program's INI files and its preference
// file were kept in the Windows directory and the program directory; here
// they share one per-user directory:
//   $TOPICRAFT_HOME, else $XDG_CONFIG_HOME/topicraft, else $HOME/.config/topicraft.
// The directory is looked up each time (tests point TOPICRAFT_HOME at a
// temporary directory) and created, private to the user, only when a file is
// written into it.

#include <filesystem>
#include <string_view>

namespace topicraft::settings {

class ConfigDirectory {
public:
    static constexpr std::string_view kProgramIni = "TOPICRFT.INI";
    static constexpr std::string_view kDebugIni = "PLMDEBUG.INI";
    static constexpr std::string_view kSpellerIni = "ZESTSSCE.INI";
    static constexpr std::string_view kMainIni = "WIN.INI";
    static constexpr std::string_view kPreferenceFile = "TOPICRFT.PRF";

    static std::filesystem::path path();
    // $HOME, else the password database's home directory (empty: none).
    static std::filesystem::path homeDirectory();
    // Creates the directory (mode 0700) when it is missing.
    static bool ensureExists(const std::filesystem::path& dir);
};

} // namespace topicraft::settings
