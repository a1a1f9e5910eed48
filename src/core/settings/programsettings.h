#pragma once
// The program's settings in its INI files: yes/no flags, INIT texts, the debug
// switch for short file names, the other programs' entries, and the
// preference file, all in the configuration directory.
//
// Yes/no convention: a flag is read as a text of at most 2 characters with its
// default ("Y" or "N") and is on when its first character, upper-cased, is Y;
// the program writes "Y" or "N". A key present with an empty value is off,
// whatever its default.
//
// Reading never fails: a missing file, section or key gives the default.
// Writes return success; most callers ignore it, as the program always has.

#include "core/base/textformat.h"
#include "core/settings/inifile.h"
#include "core/settings/preferences.h"
#include "core/settings/settingscatalogue.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace topicraft::settings {

class ProgramSettings {
public:
    // The files of ConfigDirectory::path().
    ProgramSettings();
    explicit ProgramSettings(std::filesystem::path directory);

    const std::filesystem::path& directory() const { return m_directory; }
    IniFile programIni() const;
    IniFile debugIni() const;
    IniFile spellerIni() const;
    IniFile mainIni() const;
    std::filesystem::path preferencePath() const;

    static std::string_view yesNo(bool on) { return on ? "Y" : "N"; }

    // Always from section RareUsageFlags of the program INI file.
    bool readFlag(const FlagSetting& flag) const { return readFlag(flag.key, flag.defaultOn); }
    bool readFlag(std::string_view key, bool defaultOn) const;
    bool writeFlag(std::string_view section, std::string_view key, bool on) const;

    // The value upper-cased and cut to `maxLength`, or the default.
    std::string readString(std::string_view section, std::string_view key,
                           std::string_view defaultValue = {},
                           std::size_t maxLength = kStringLength) const;
    std::string readString(const StringSetting& s) const {
        return readString(s.section, s.key, s.defaultValue, s.maxLength);
    }
    // A file name kept in the program INI, read in its own letter case (and cut
    // only at the setting's length): upper-casing it or cutting it to 39
    // characters would name another file on a case-sensitive file system.
    std::string readPath(const StringSetting& s) const;

    bool writeString(std::string_view section, std::string_view key, std::string_view value) const;
    template <class... A>
    bool writeFormatted(std::string_view section, std::string_view key, std::string_view format,
                        const A&... args) const {
        return writeString(section, key, formatText(format, args...));
    }
    bool removeKey(std::string_view section, std::string_view key) const;
    // Run at every start.
    bool deletePreferencesSection() const;

    // ForceShortNames of PLMDEBUG.INI [DEBUG], 0 when absent.
    int forceShortNames() const;

    // The preference file; `version` receives the version that was read, 0
    // when the built-in defaults are in force.
    Preferences loadPreferences(int* version = nullptr) const;
    bool savePreferences(const Preferences& preferences) const;

    // Long file names are in use unless ForceShortNames is 1; decided once per
    // run from the configuration directory in force at the first call.
    static bool longFileNamesInUse();
    // Makes the next call decide again (tests change the configuration).
    static void forgetLongFileNames();

private:
    std::filesystem::path fileName(std::string_view name) const;
    bool prepareDirectory() const;

    std::filesystem::path m_directory;
};

} // namespace topicraft::settings
