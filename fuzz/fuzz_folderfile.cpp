// Any bytes as a folder file: the reader must report damage through its
// messages, never crash, and whatever it accepts must be readable and
// writable again.
#include "core/base/messageservice.h"
#include "core/folder/bytesource.h"
#include "core/folder/folder.h"
#include "core/folder/tmemofile.h"

#include <cstdint>
#include <filesystem>
#include <string>

namespace {

struct QuietSink : topicraft::platform::IMessageSink {
    int answer = topicraft::platform::ResultYes;
    int showBox(topicraft::platform::BoxKind, int, std::string_view, std::string_view) override {
        return answer;
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace topicraft;
    static QuietSink sink;
    messages().setSink(&sink);
    // The first byte decides how questions are answered, so both paths run.
    sink.answer = size && (data[0] & 1) ? platform::ResultNo : platform::ResultYes;
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    folder::MemoryByteSource source(bytes);
    folder::Folder f(std::filesystem::temp_directory_path() / "fuzz-no-scratch");
    if (f.read(source)) {
        // The structure read must agree with itself: every range re-found.
        if (!f.recoverContentRanges(source) && f.index().count() > 0 && !f.modified())
            __builtin_trap();
        for (auto* e : f.index().listTopics())
            if (e->value().contentLength() < 0 || e->value().contentLength() > 40767)
                __builtin_trap();
    }
    return 0;
}
