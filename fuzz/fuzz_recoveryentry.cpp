// Recovery copies come from a directory of the user's where anything may lie
// after a crash, a full disk or another program. The fuzzer's bytes are read
// twice: as they are (the digest stops most of them), and sealed behind the
// magic and version, so that the field checks see every body. Reading never
// crashes, and what it reads writes back to the same bytes.
#include "core/folder/recoveryentry.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using topicraft::folder::RecoveryEntry;
    const std::string raw(reinterpret_cast<const char*>(data), size);
    if (const auto e = RecoveryEntry::fromBytes(raw); e && e->toBytes() != raw)
        std::abort();

    std::string body(RecoveryEntry::kMagic);
    body += static_cast<char>(RecoveryEntry::kVersion & 0xFF);
    body += static_cast<char>(RecoveryEntry::kVersion >> 8);
    body += raw;
    const std::string bytes = RecoveryEntry::sealed(body);
    if (const auto e = RecoveryEntry::fromBytes(bytes); e && (!e->valid() || e->toBytes() != bytes))
        std::abort();
    return 0;
}
