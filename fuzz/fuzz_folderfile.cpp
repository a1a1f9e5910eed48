// Any bytes as a folder file: the reader must report damage through its
// messages, never crash, and whatever it accepts must be readable and
// writable again.
#include "core/base/bytesink.h"
#include "core/base/bytesource.h"
#include "core/base/messageservice.h"
#include "core/folder/folder.h"
#include "core/folder/folderwriter.h"
#include "core/folder/tmemofile.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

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
    MemoryByteSource source(bytes);
    const auto scratch = std::filesystem::temp_directory_path() / "fuzz-no-scratch";
    folder::Folder f(scratch);
    if (!f.read(source))
        return 0;
    for (auto* e : f.index().listTopics())
        if (e->value().contentLength() < 0 || e->value().contentLength() > 40767)
            __builtin_trap();

    // Whatever was accepted must survive a save: written into memory and read
    // back, the same names in the same order with the same texts. The texts
    // come from the source, as an open folder's come from its file.
    std::vector<std::pair<std::string, std::string>> before;
    for (auto* e : f.index().listTopics()) {
        auto reader = folder::TMemoFile::open(e->value(), &source, "fuzz");
        std::string text;
        if (!reader || !reader->readAll(text))
            __builtin_trap();
        before.emplace_back(e->name(), text);
    }
    std::string saved;
    MemoryByteSink out(saved);
    f.setContentSource(&source);
    if (!f.write(out))
        return 0; // refused with a message (an unstorable name, a topic too large)
    MemoryByteSource again(saved);
    folder::Folder g(scratch);
    if (!g.read(again))
        __builtin_trap();
    auto after = g.index().listTopics();
    if (after.size() != before.size())
        __builtin_trap();
    for (std::size_t i = 0; i < after.size(); ++i) {
        auto reader = folder::TMemoFile::open(after[i]->value(), &again, "fuzz");
        std::string text;
        if (after[i]->name() != before[i].first || !reader || !reader->readAll(text))
            __builtin_trap();
        std::string want = before[i].second;
        folder::FolderWriter::normaliseContent(want);
        if (text != want)
            __builtin_trap();
    }
    return 0;
}
