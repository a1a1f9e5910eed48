/*
 * Collects pdftotext's output through a pipe and cuts it into pages at the form feeds.
 */
#include "pdftext.h"

#include <cstdio>
#include <gtest/gtest.h>

namespace topicraft::testing {

std::vector<std::string> pdfPages(const std::filesystem::path& pdf) {
    std::vector<std::string> pages;
    // Error text joins the pipe so that the failure below can show it.
    const std::string command = "pdftotext -layout '" + pdf.string() + "' - 2>&1";
    FILE* p = popen(command.c_str(), "r");
    if (!p)
        return pages;
    std::string text;
    char buffer[4096];
    for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, p)) > 0;)
        text.append(buffer, n);
    // The exit status comes only now, after the pipe is read to its end.
    if (pclose(p) != 0) {
        ADD_FAILURE() << "pdftotext: " << text;
        return pages;
    }
    // pdftotext ends each page with a form feed.
    std::size_t start = 0;
    // Text after the last form feed is dropped: "A\fB\f" gives "A" and "B", with no empty third
    // page.
    for (std::size_t ff; (ff = text.find('\f', start)) != std::string::npos; start = ff + 1)
        pages.push_back(text.substr(start, ff - start));
    return pages;
}

} // namespace topicraft::testing
