/*
 * Reads and writes the program's settings in INI files and a preference file, all named relative
 * to one directory fixed at construction. The object keeps only that directory: each INI access
 * builds its IniFile afresh. Writing strings, flags or preferences first makes sure the directory
 * exists, while reads and deletions do not create it. The one state shared between objects is the
 * process-wide decision on long file names.
 */
#include "core/settings/programsettings.h"

#include "core/base/ansi.h"
#include "core/settings/configdirectory.h"
#include "core/settings/preferencefile.h"

#include <optional>

namespace topicraft::settings {

namespace {

// Flags are read into a buffer of three characters, as the program always did.
constexpr std::size_t kFlagLength = 2;

// An empty optional means "not decided yet", which a plain bool could not tell from a decision of
// false. The reference lets longFileNamesInUse fill it and forgetLongFileNames empty it.
std::optional<bool>& longFileNamesDecision() {
    static std::optional<bool> decision;
    return decision;
}

} // namespace

ProgramSettings::ProgramSettings() : m_directory(ConfigDirectory::path()) {}

ProgramSettings::ProgramSettings(std::filesystem::path directory)
    : m_directory(std::move(directory)) {}

std::filesystem::path ProgramSettings::fileName(std::string_view name) const {
    // Without a configuration directory there is nowhere to read or write;
    // an empty path makes every read give its default and every write fail,
    // instead of using whatever directory the program was started in.
    if (m_directory.empty())
        return {};
    return m_directory / name;
}

IniFile ProgramSettings::programIni() const {
    return IniFile(fileName(ConfigDirectory::kProgramIni));
}
IniFile ProgramSettings::debugIni() const {
    return IniFile(fileName(ConfigDirectory::kDebugIni));
}
IniFile ProgramSettings::spellerIni() const {
    return IniFile(fileName(ConfigDirectory::kSpellerIni));
}
IniFile ProgramSettings::mainIni() const {
    return IniFile(fileName(ConfigDirectory::kMainIni));
}
std::filesystem::path ProgramSettings::preferencePath() const {
    return fileName(ConfigDirectory::kPreferenceFile);
}

bool ProgramSettings::prepareDirectory() const {
    return !m_directory.empty() && ConfigDirectory::ensureExists(m_directory);
}

bool ProgramSettings::readFlag(std::string_view key, bool defaultOn) const {
    std::string value = programIni().readString(kSectionRareUsageFlags, key, yesNo(defaultOn));
    // Taking substr from position 0 is valid even for an empty value, so a key without text does
    // not throw here.
    return ansi::isYes(std::string_view(value).substr(0, kFlagLength));
}

bool ProgramSettings::writeFlag(std::string_view section, std::string_view key, bool on) const {
    return writeString(section, key, yesNo(on));
}

std::string ProgramSettings::readString(std::string_view section, std::string_view key,
                                        std::string_view defaultValue,
                                        std::size_t maxLength) const {
    std::string value = programIni().readString(section, key, defaultValue);
    // The default goes through the same cut and upper-casing as a stored value. With maxLength 39,
    // a text of 45 characters keeps its first 39.
    if (value.size() > maxLength)
        value.resize(maxLength);
    return ansi::upper(value);
}

std::string ProgramSettings::readPath(const StringSetting& s) const {
    std::string value = programIni().readString(s.section, s.key, s.defaultValue);
    if (value.size() > s.maxLength)
        value.resize(s.maxLength);
    return value;
}

bool ProgramSettings::writeString(std::string_view section, std::string_view key,
                                  std::string_view value) const {
    // When the directory cannot be prepared, the && stops before the INI file is touched and the
    // result is false.
    return prepareDirectory() && programIni().writeString(section, key, value);
}

bool ProgramSettings::removeKey(std::string_view section, std::string_view key) const {
    return programIni().deleteKey(section, key);
}

bool ProgramSettings::deletePreferencesSection() const {
    return programIni().deleteSection(kSectionPreferences);
}

int ProgramSettings::forceShortNames() const {
    return debugIni().readInt(kSectionDebug, kForceShortNames, 0);
}

Preferences ProgramSettings::loadPreferences(int* version) const {
    return PreferenceFile::load(preferencePath(), version);
}

bool ProgramSettings::savePreferences(const Preferences& preferences) const {
    return prepareDirectory() && PreferenceFile::save(preferencePath(), preferences);
}

bool ProgramSettings::longFileNamesInUse() {
    std::optional<bool>& decision = longFileNamesDecision();
    // Only the value 1 turns long names off: 0, the default for an absent key, and 2 both give
    // true. The default-constructed object reads ConfigDirectory::path(), so a directory passed to
    // another ProgramSettings has no influence.
    if (!decision)
        decision = ProgramSettings().forceShortNames() != 1;
    return *decision;
}

void ProgramSettings::forgetLongFileNames() {
    longFileNamesDecision().reset();
}

} // namespace topicraft::settings
