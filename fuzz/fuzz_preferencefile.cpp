// The preference file reader on arbitrary bytes: it must never fail, and what
// it reads must survive being written and read again unchanged. The search
// record inside it, decoded and encoded again without a change, gives back
// the bytes it was read from.

#include "core/editing/searchrecord.h"
#include "core/settings/preferencefile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

using topicraft::editing::SearchRecord;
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

    const SearchRecord search = SearchRecord::fromBytes(first.searchRecord.data());
    Preferences rewritten = first;
    search.toBytes(rewritten.searchRecord.data());
    if (rewritten.searchRecord != first.searchRecord)
        std::abort();
    const SearchRecord back = SearchRecord::fromBytes(rewritten.searchRecord.data());
    if (back.searchText != search.searchText || back.replaceText != search.replaceText ||
        back.searchText.size() >= SearchRecord::kTextField ||
        back.replaceText.size() >= SearchRecord::kTextField)
        std::abort();
    return 0;
}
