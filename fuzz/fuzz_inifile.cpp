// The INI reader and editor on arbitrary text and names: no failure, a written
// value reads back, nothing else in the file changes meaning, and a deleted
// section is gone.

#include "core/base/ansi.h"
#include "core/settings/inifile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fuzzer/FuzzedDataProvider.h>
#include <string>

using topicraft::settings::IniFile;
namespace ansi = topicraft::ansi;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    const std::string section = in.ConsumeRandomLengthString(16);
    const std::string key = in.ConsumeRandomLengthString(16);
    const std::string value = in.ConsumeRandomLengthString(32);
    const std::string otherSection = in.ConsumeRandomLengthString(16);
    const std::string otherKey = in.ConsumeRandomLengthString(16);
    const std::string text = in.ConsumeRemainingBytesAsString();

    const auto otherBefore = IniFile::lookup(text, otherSection, otherKey);
    const auto edited = IniFile::withValue(text, section, key, value);
    if (edited) {
        // A value reads back with its blanks trimmed and one matching pair of
        // quotes around it removed, as the profile functions give it.
        std::string_view expected = ansi::trimBlanks(value);
        if (expected.size() >= 2 && (expected.front() == '"' || expected.front() == '\'') &&
            expected.back() == expected.front())
            expected = expected.substr(1, expected.size() - 2);
        if (IniFile::lookup(*edited, section, key) != std::string(expected))
            std::abort();
        const bool same =
            ansi::equalNoCase(section, otherSection) && ansi::equalNoCase(key, otherKey);
        if (!same && IniFile::lookup(*edited, otherSection, otherKey) != otherBefore)
            std::abort();
    }
    const auto deleted = IniFile::withValue(text, section, key, std::nullopt);
    if (deleted && deleted->size() > text.size())
        std::abort();
    if (IniFile::lookup(IniFile::withoutSection(text, section), section, key))
        std::abort();
    return 0;
}
