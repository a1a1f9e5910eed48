// The desktop file reader on arbitrary bytes: it must never fail, and what it
// reads, written as the current version and read again, comes back the same.

#include "core/base/bytesink.h"
#include "core/base/bytesource.h"
#include "core/folder/tdskfile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

using topicraft::MemoryByteSink;
using topicraft::MemoryByteSource;
using topicraft::folder::DesktopImage;
using topicraft::folder::TDskFile;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    MemoryByteSource source(std::string_view(reinterpret_cast<const char*>(data), size));
    const std::optional<DesktopImage> first = TDskFile::readImage(source);
    if (!first)
        return 0;
    std::string written;
    MemoryByteSink sink(written);
    if (!TDskFile::writeImage(sink, first->header, first->topics, first->withTopics))
        std::abort();
    MemoryByteSource again(written);
    const std::optional<DesktopImage> second = TDskFile::readImage(again);
    if (!second || second->version != TDskFile::kVersion || !(second->header == first->header) ||
        second->topics != first->topics || !second->withTopics)
        std::abort();
    for (const auto& t : second->topics)
        if (t.name.size() >= TDskFile::kNameSize)
            std::abort();
    return 0;
}
