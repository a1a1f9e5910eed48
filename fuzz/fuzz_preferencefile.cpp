// The preference file reader on arbitrary bytes: it must never fail, and what
// it reads must survive being written and read again unchanged.

#include "core/settings/preferencefile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

using topicraft::settings::PreferenceFile;
using topicraft::settings::Preferences;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    int version = 0;
    const Preferences first = PreferenceFile::read(bytes, &version);
    int again = 0;
    const Preferences second = PreferenceFile::read(PreferenceFile::write(first), &again);
    if (again != PreferenceFile::kVersion || !(second == first))
        std::abort();
    return 0;
}
