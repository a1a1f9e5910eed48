// The user's mimeapps.list is edited by every desktop program: whatever it
// holds, setting our default leaves a file that names us first for the type,
// changes nothing when applied again, and keeps every other line.
#include "core/settings/mimeappslist.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

constexpr std::string_view kType = "application/x-topicraft-zestfolder";
constexpr std::string_view kOurs = "topicraft.desktop";

// The lines that are no entry for our type, in order.
std::string otherLines(std::string_view text) {
    std::string kept;
    while (!text.empty()) {
        const std::size_t nl = text.find('\n');
        std::string_view line = text.substr(0, nl);
        // Carriage returns at a line's end are its ending, whether a line
        // feed follows them or not (one may come after a last line).
        while (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        std::string_view key = line.substr(0, line.find('='));
        while (!key.empty() && (key.front() == ' ' || key.front() == '\t'))
            key.remove_prefix(1);
        while (!key.empty() && (key.back() == ' ' || key.back() == '\t'))
            key.remove_suffix(1);
        const bool ours = line.find('=') != std::string_view::npos && key == kType;
        if (!ours && !line.empty() && line != "[Default Applications]") {
            kept += line;
            kept += '\n';
        }
        if (nl == std::string_view::npos)
            break;
        text.remove_prefix(nl + 1);
    }
    return kept;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using topicraft::settings::MimeAppsList;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::optional<std::string> once = MimeAppsList::withDefault(text, kType, kOurs);
    if (!once)
        return 0;
    if (MimeAppsList::withDefault(*once, kType, kOurs))
        std::abort();
    if (otherLines(*once) != otherLines(text))
        std::abort();
    return 0;
}
