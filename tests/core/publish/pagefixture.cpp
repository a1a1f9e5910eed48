/*
 * Renders one topic of a fixture folder as a page and runs HTML fragments past the external tidy
 * program. The body method goes through render, which sees to a contents entry and loads the
 * macros before the renderer is built, then cuts off the heading.
 */
#include "pagefixture.h"

#include "core/helpgen/walk/rtfmacroloading.h"
#include "core/publish/topicpagerenderer.h"
#include "tempdir.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>

namespace topicraft::testing {

bool PageFixture::render(std::string_view topic, publish::TopicPage& page) {
    // Added only when the test brought no contents topic of its own.
    if (!build().topics.contentsEntry()) {
        helpgen::THelpDef d;
        d.title = "Contents";
        d.contextString = "IDH_CONTENTS";
        d.contextNumber = 256;
        build().topics.add("Contents", d, false);
    }
    if (!helpgen::loadRtfMacros(build()))
        return false;
    publish::TopicPageRenderer renderer(build());
    return renderer.render(topic, page);
}

std::string PageFixture::body(std::string_view topic) {
    publish::TopicPage page;
    if (!render(topic, page))
        return {};
    const std::string& b = page.bodyHtml;
    const std::size_t h1 = b.find("</h1>\n");
    // The 6 skips "</h1>\n" itself, so "<h1>T</h1>\n<p>x" gives "<p>x"; a body without a heading
    // is returned whole.
    return h1 == std::string::npos ? b : b.substr(h1 + 6);
}

bool tidyAccepts(const std::string& fragment, std::string& report) {
    if (std::system("command -v tidy >/dev/null 2>&1") != 0)
        return true;
    TempDir dir;
    const std::filesystem::path file = dir / "page.html";
    {
        std::ofstream out(file, std::ios::binary);
        out << "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
               "<title>t</title>\n</head>\n<body>\n"
            << fragment << "</body>\n</html>\n";
    }
    const std::string command = "tidy -q -e '" + file.string() + "' 2>&1";
    FILE* p = popen(command.c_str(), "r");
    if (!p)
        return false;
    char buf[512];
    report.clear();
    while (std::fgets(buf, sizeof buf, p))
        report += buf;
    const int status = pclose(p);
    // tidy exits with 1 for warnings and 2 for errors, so a mere warning fails too.
    return status == 0;
}

} // namespace topicraft::testing
