#pragma once
// The pages of one site put together: each topic's parts in the page shell
// with its browse neighbours, and the site's own pages (contents, index,
// search) and files (stylesheet, script, word list), all handed to the
// output in one pass.

#include "core/helpgen/analysis/helptopictable.h"
#include "core/publish/pageshell.h"
#include "core/publish/topicpage.h"

#include <condition_variable>
#include <filesystem>
#include <future>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace topicraft::helpgen {
class HelpBuild;
}

namespace topicraft::publish {

class ContentsTree;
class SiteOutput;

class SiteWriter {
public:
    explicit SiteWriter(const helpgen::HelpBuild& build);
    // Stops the writing of pages and waits for it.
    ~SiteWriter();
    SiteWriter(const SiteWriter&) = delete;
    SiteWriter& operator=(const SiteWriter&) = delete;

    // A help topic that gets a page, in folder order, before any page is
    // made: every page's file, title and browse string are known at the
    // start, so that each page can be written as soon as it is made.
    void expectTopic(const helpgen::HelpTopicTable::Entry& entry);
    // Starts writing the pages into `output` as they come, beside the caller.
    void startPages(SiteOutput& output);
    // The page of the next expected topic.
    void addTopic(TopicPage page);
    // Every page's warnings, in page order.
    std::vector<std::string> warnings() const;

    // Every page and the other files of the site into `output` (the one
    // given to startPages(), which this calls when nobody has); `cntText`
    // is the contents file's text (empty when the folder has none: the
    // contents page then lists every topic). False after the message.
    bool write(SiteOutput& output, std::string_view cntText);

    std::size_t pageCount() const { return m_pages.size(); }
    // The file of the page of a context string.
    static std::string pageFile(std::string_view contextString);

private:
    struct Page {
        TopicPage parts;
        std::string file;
        std::string browse; // the browse string; empty: in no sequence
    };
    void linkBrowseSequences(std::vector<PageLinkTo>& previous,
                             std::vector<PageLinkTo>& next) const;
    // The writing of the pages, beside the making: false with the target
    // that could not be written.
    bool writePages(SiteOutput& output, std::filesystem::path& failed);
    void stopPages();
    bool copyBitmap(SiteOutput& output, const Page& page, const std::string& image) const;
    std::string contentsBody(const ContentsTree& tree) const;
    std::string indexBody() const;
    std::string searchBody() const;

    // A bitmap larger than this is no picture for a help page.
    static constexpr std::size_t kMaxBitmap = std::size_t{64} << 20;

    const helpgen::HelpBuild& m_build;
    PageShell m_shell;
    std::vector<Page> m_pages;
    std::vector<PageLinkTo> m_previous, m_next;
    // Pages made so far, and whether the writing is to stop: the writer
    // waits on them.
    std::mutex m_mutex;
    std::condition_variable m_made;
    std::size_t m_ready = 0;
    bool m_stop = false;
    std::future<bool> m_writer;
    std::filesystem::path m_failed;
};

} // namespace topicraft::publish
