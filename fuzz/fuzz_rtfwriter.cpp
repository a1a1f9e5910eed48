// Any bytes as the text of a help topic, written as help RTF into memory:
// the writer must never crash, every failure must have shown a message, and
// a document written without the author's own RTF must be balanced RTF (its
// groups close in order, and the last brace ends it).
#include "core/base/ansi.h"
#include "core/base/bytesink.h"
#include "core/base/messageservice.h"
#include "core/folder/folder.h"
#include "core/folder/topicoperations.h"
#include "core/helpgen/analysis/helpbuild.h"
#include "core/helpgen/rtf/helprtfwriter.h"
#include "core/helpgen/rtf/windowsfontcatalogue.h"
#include "core/helpgen/walk/rtfmacroloading.h"
#include "rtfbalance.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#define FUZZ_CHECK(condition)                                                                      \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            std::fprintf(stderr, "fuzz_rtfwriter: %s\n", #condition);                              \
            std::abort();                                                                          \
        }                                                                                          \
    } while (0)

namespace {

using namespace topicraft;

struct CountingSink : platform::IMessageSink {
    int shown = 0;
    int showBox(platform::BoxKind, int, std::string_view, std::string_view) override {
        ++shown;
        // Yes to every question, so that the writer goes on as far as it can.
        return platform::ResultYes;
    }
};

const std::filesystem::path& scratch() {
    static const std::filesystem::path dir = [] {
        char tmpl[] = "/tmp/fuzz_rtfwriter.XXXXXX";
        const char* made = mkdtemp(tmpl);
        if (!made)
            std::abort();
        return std::filesystem::path(made);
    }();
    return dir;
}

void addHelpTopic(helpgen::HelpBuild& build, std::string_view name, bool folderTopic) {
    helpgen::THelpDef d;
    d.title = std::string(name);
    d.contextString = ansi::upper(name);
    build.topics.add(name, d, folderTopic);
}

bool balanced(const std::string& rtf) {
    return testing::rtfBalanceFault(rtf) == std::string_view::npos;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A topic holds at most 40767 bytes.
    const std::string text(reinterpret_cast<const char*>(data), std::min<std::size_t>(size, 40767));
    CountingSink sink;
    messages().setSink(&sink);
    {
        folder::Folder folder(scratch());
        helpgen::HelpBuild build(folder, helpgen::BuildMode::Help,
                                 helpgen::BuildPaths::forFolder(folder.path(), folder.untitled(),
                                                                folder.scratchDirectory()));
        helpgen::WindowsFontCatalogue fonts;
        build.setFonts(&fonts);
        build.options.tagList = "BETA;";
        build.topics.setContentsTopicName("Contents");
        FUZZ_CHECK(folder::addTopicWithText(folder, "Contents", text));
        FUZZ_CHECK(folder::addTopicWithText(folder, "Target", "t\r\n"));
        addHelpTopic(build, "Contents", true);
        addHelpTopic(build, "Target", true);
        FUZZ_CHECK(helpgen::loadRtfMacros(build));
        std::string rtf;
        MemoryByteSink out(rtf);
        const int before = sink.shown;
        const bool ok = helpgen::writeHelpRtf(build, out, {});
        if (!ok)
            FUZZ_CHECK(sink.shown > before);
        // RTF statements, raw mode and bullets are the author's own RTF.
        const bool authorRtf = ansi::lower(text).find("rtf") != std::string::npos;
        if (ok && !authorRtf)
            FUZZ_CHECK(balanced(rtf));
    }
    messages().setSink(nullptr);
    return 0;
}
