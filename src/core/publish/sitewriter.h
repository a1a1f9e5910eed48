#pragma once
// The pages of one site put together: each topic's parts in the page shell
// with its browse neighbours, and the site's own pages (contents, index,
// search) and files (stylesheet, script, word list), all handed to the
// output in one pass.

#include "core/helpgen/analysis/helptopictable.h"
#include "core/publish/pageshell.h"
#include "core/publish/topicpage.h"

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

    // A help topic's page, in folder order.
    void addTopic(const helpgen::HelpTopicTable::Entry& entry, TopicPage page);
    // Every page's warnings, in page order.
    std::vector<std::string> warnings() const;

    // All files of the site into `output`; `cntText` is the contents file's
    // text (empty when the folder has none: the contents page then lists
    // every topic). False after the message.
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
    bool copyBitmap(SiteOutput& output, const Page& page, const std::string& image) const;
    std::string contentsBody(const ContentsTree& tree) const;
    std::string indexBody() const;
    std::string searchBody() const;

    // A bitmap larger than this is no picture for a help page.
    static constexpr std::size_t kMaxBitmap = std::size_t{64} << 20;

    const helpgen::HelpBuild& m_build;
    PageShell m_shell;
    std::vector<Page> m_pages;
};

} // namespace topicraft::publish
