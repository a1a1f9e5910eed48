// Any bytes as a delimited text file (the first bytes choose the options):
// the import must never crash, every failure must have shown a message, and
// every topic it makes must be storable and within the size of an imported
// topic, its text the file's text with CR LF line ends.
#include "core/base/bytesource.h"
#include "core/base/messageservice.h"
#include "core/folder/folder.h"
#include "core/folder/textimport.h"
#include "core/folder/tmemofile.h"
#include "core/folder/topicnames.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fuzzer/FuzzedDataProvider.h>
#include <string>

namespace {

struct CountingSink : topicraft::platform::IMessageSink {
    int shown = 0;
    int answer = topicraft::platform::ResultNo;
    int showBox(topicraft::platform::BoxKind, int, std::string_view, std::string_view) override {
        ++shown;
        return answer;
    }
};

const std::filesystem::path& scratchDirectory() {
    static const std::filesystem::path dir = [] {
        std::string tmpl = (std::filesystem::temp_directory_path() / "fuzz-textimport-XXXXXX");
        if (!mkdtemp(tmpl.data()))
            std::abort();
        return std::filesystem::path(tmpl);
    }();
    return dir;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace topicraft;
    static CountingSink sink;
    messages().setSink(&sink);
    sink.shown = 0;
    FuzzedDataProvider in(data, size);
    settings::TextImportOptions options;
    options.joinLines = in.ConsumeBool();
    options.appendDuplicates = in.ConsumeBool();
    options.delimiterLine = in.ConsumeRandomLengthString(20);
    const std::string text = in.ConsumeRemainingBytesAsString();

    folder::Folder f(scratchDirectory());
    MemoryByteSource source(text);
    const bool ok = folder::importTopicsFromText(f, source, "fuzz.txt", options);
    if (!ok && sink.shown == 0)
        std::abort(); // a failure without its message
    for (folder::QzAssociation* e : f.index().listTopics()) {
        if (!folder::isStorableTopicName(e->name()))
            std::abort();
        auto reader = f.openContent(*e);
        std::string content;
        if (!reader || !reader->readAll(content) || content.size() > 20000 || content.empty())
            std::abort();
        // Every LF the import wrote has its CR.
        for (std::size_t lf = content.find('\n'); lf != std::string::npos;
             lf = content.find('\n', lf + 1))
            if (lf == 0 || content[lf - 1] != '\r')
                std::abort();
    }
    return 0;
}
