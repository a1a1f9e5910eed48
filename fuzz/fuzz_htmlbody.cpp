// Any topic text as a page: the page parts come out as well-formed HTML
// (every element closed in order, nothing of the text inside a tag), or the
// render fails after its message.
#include "core/base/ansi.h"
#include "core/base/messageservice.h"
#include "core/folder/folder.h"
#include "core/folder/topicoperations.h"
#include "core/helpgen/analysis/helpbuild.h"
#include "core/helpgen/rtf/windowsfontcatalogue.h"
#include "core/helpgen/walk/rtfmacroloading.h"
#include "core/publish/topicpagerenderer.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

// Prints the failed condition and aborts, which the fuzzer records as a crash for this input. The
// do/while makes the macro one statement, usable in an unbraced if.
#define FUZZ_CHECK(condition)                                                                      \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            std::fprintf(stderr, "fuzz_htmlbody: %s\n", #condition);                               \
            std::abort();                                                                          \
        }                                                                                          \
    } while (0)

namespace {

using namespace topicraft;

// Answers yes to every box so that no input waits for a user, and counts the boxes so that a
// failed render can be checked for its message.
struct AnsweringSink : platform::IMessageSink {
    int shown = 0;
    int showBox(platform::BoxKind, int, std::string_view, std::string_view) override {
        ++shown;
        return platform::ResultYes;
    }
};

// The directory is made once per process, on the first call, and shared by all later inputs.
const std::filesystem::path& scratch() {
    static const std::filesystem::path dir = [] {
        // A writable array, because mkdtemp replaces the X characters in place.
        char tmpl[] = "/tmp/fuzz_htmlbody.XXXXXX";
        const char* made = mkdtemp(tmpl);
        if (!made)
            std::abort();
        return std::filesystem::path(made);
    }();
    return dir;
}

// Enters a topic in the build's own table by hand, since no attribute analysis runs here; adding
// it to the folder is a separate step.
void addHelpTopic(helpgen::HelpBuild& build, std::string_view name) {
    helpgen::THelpDef d;
    d.title = std::string(name);
    d.contextString = ansi::upper(name);
    build.topics.add(name, d, true);
}

// Elements open and close in order; attribute values hold no '<' or '>'.
bool wellFormed(const std::string& html) {
    std::vector<std::string> open;
    std::size_t i = 0;
    while ((i = html.find('<', i)) != std::string::npos) {
        const std::size_t end = html.find('>', i);
        // A second '<' before the closing '>' means that text or an attribute leaked into the tag.
        // When no further '<' exists, find gives npos, which is never below end.
        if (end == std::string::npos || html.find('<', i + 1) < end)
            return false;
        std::string tag = html.substr(i + 1, end - i - 1);
        i = end + 1;
        const bool closing = !tag.empty() && tag[0] == '/';
        // The name ends at the first space: "p class=x" gives "p". For "/p" there is no space, and
        // npos - 1 is still long enough to take the rest, again "p".
        const std::string name = tag.substr(closing ? 1 : 0, tag.find(' ') - (closing ? 1 : 0));
        // These two have no closing tag, so they never go on the stack. Any other element without
        // one would count as left open, and so would "<br/>", whose name reads as "br/".
        if (name == "br" || name == "img")
            continue;
        if (!closing) {
            open.push_back(name);
        } else {
            // A closing tag must match the innermost open element: in "<b><i></b>" the stack ends
            // with "i", so "b" is refused.
            if (open.empty() || open.back() != name)
                return false;
            open.pop_back();
        }
    }
    return open.empty();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Cut to the content length that fuzz_folderfile.cpp accepts as the maximum, because adding
    // the topic below has to succeed.
    const std::string text(reinterpret_cast<const char*>(data), std::min<std::size_t>(size, 40767));
    AnsweringSink sink;
    messages().setSink(&sink);
    {
        // Folder and build are new for each input, so no topics carry over. The enclosing block
        // destroys them while the message sink is still set.
        folder::Folder folder(scratch());
        helpgen::HelpBuild build(folder, helpgen::BuildMode::Help,
                                 helpgen::BuildPaths::forFolder(folder.path(), folder.untitled(),
                                                                folder.scratchDirectory()));
        helpgen::WindowsFontCatalogue fonts;
        build.setFonts(&fonts);
        build.topics.setContentsTopicName("Contents");
        FUZZ_CHECK(folder::addTopicWithText(folder, "Contents", text));
        // Gives the fuzzed text a second topic it can refer to, one that refers back to it.
        FUZZ_CHECK(folder::addTopicWithText(folder, "Target", "t [~REF Contents]\r\n"));
        addHelpTopic(build, "Contents");
        addHelpTopic(build, "Target");
        FUZZ_CHECK(helpgen::loadRtfMacros(build));
        publish::TopicPageRenderer renderer(build);
        publish::TopicPage page;
        // Setup may already have shown boxes, so only those counted after this point can explain a
        // failed render.
        const int before = sink.shown;
        if (renderer.render("Contents", page)) {
            // Each part is checked alone, so an element opened in one may not be closed in the
            // other.
            FUZZ_CHECK(wellFormed(page.bodyHtml));
            FUZZ_CHECK(wellFormed(page.nonScrollingHtml));
        } else {
            FUZZ_CHECK(sink.shown > before);
        }
    }
    // The sink is a local object; left set, the message service would keep a pointer to it after
    // the return.
    messages().setSink(nullptr);
    return 0;
}
