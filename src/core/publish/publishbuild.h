#pragma once
// Publishing a folder as a static site: the help build's attribute analysis
// and RTF macros, then one page per help topic from the topic text walk, in
// the page shell, with the contents tree (from the contents file the help
// build writes), the browse sequences as previous and next links, the K
// keywords as the index page and the search page with its word list. Only
// files whose bytes changed are written (the record of the last publishing
// is kept in the folder's entry of the smart build cache); every file is
// renamed into place complete, and the output directory is never reached
// through a link.

#include <cstddef>
#include <filesystem>

namespace topicraft::helpgen {
class HelpBuild;
}

namespace topicraft::publish {

struct PublishOptions {
    std::filesystem::path outputDir;
    // The smart build cache; empty: every file is written.
    std::filesystem::path cacheRoot;
};

// `<folder stem>.html` beside the folder file.
std::filesystem::path defaultOutputDir(const std::filesystem::path& folderPath);

class PublishBuild {
public:
    // `build` has its options, INI flags and connections set (as for a help
    // build); its analysis is made here.
    PublishBuild(helpgen::HelpBuild& build, PublishOptions options);

    // False after the message.
    bool run();

    std::size_t pages() const { return m_pages; }
    // Files written and files left as they stood, pages and site files.
    std::size_t written() const { return m_written; }
    std::size_t unchanged() const { return m_unchanged; }

private:
    helpgen::HelpBuild& m_build;
    PublishOptions m_options;
    std::size_t m_pages = 0, m_written = 0, m_unchanged = 0;
};

} // namespace topicraft::publish
