#pragma once
// pdftotext (poppler) as an independent reader of the PDF files we print.

#include <filesystem>
#include <string>
#include <vector>

namespace topicraft::testing {

// The PDF's text page by page, laid out as on the page; nothing (after a
// test failure) when pdftotext could not read it.
std::vector<std::string> pdfPages(const std::filesystem::path& pdf);

} // namespace topicraft::testing
