/*
 * Turns the topics of a help build into the files of a site, writing pages on a second thread
 * while the caller is still making them. The calls come in order: expectTopic() for every topic,
 * startPages(), addTopic() for each page in the same order, then write(), which waits for the
 * pages and adds bitmaps, contents, index, search page and assets. m_pages keeps its size once the
 * writer runs; m_mutex guards the count of pages handed over and the stop flag. Nothing here
 * renames the files into place: that is left to the output's commit().
 */
#include "core/publish/sitewriter.h"

#include "core/base/ansi.h"
#include "core/base/fileio.h"
#include "core/base/messageservice.h"
#include "core/base/runbeside.h"
#include "core/base/stringtable.h"
#include "core/folder/folder.h"
#include "core/helpgen/analysis/helpbuild.h"
#include "core/publish/contentstree.h"
#include "core/publish/htmlescape.h"
#include "core/publish/indexpage.h"
#include "core/publish/searchindex.h"
#include "core/publish/siteassets.h"
#include "core/publish/siteoutput.h"
#include "core/publish/sitetext.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace topicraft::publish {

namespace {

std::string tableText(int id) {
    return escapeHtml(StringTable::text(id));
}

// The browse sequence of a browse string ("PREFIX00001:00002"): what comes
// before its position.
std::string_view sequenceOf(std::string_view browse) {
    // Without a colon the whole string is the sequence.
    const std::size_t colon = browse.rfind(':');
    return colon == std::string_view::npos ? browse : browse.substr(0, colon);
}

} // namespace

SiteWriter::SiteWriter(const helpgen::HelpBuild& build)
    : m_build(build), m_shell(build.options.title, build.options.copyright) {}

std::string SiteWriter::pageFile(std::string_view contextString) {
    return pageStem(contextString) + ".html";
}

SiteWriter::~SiteWriter() {
    // The writer thread uses the members of this object, so it has to end before they are
    // destroyed.
    stopPages();
}

// The order of these calls fixes each page's place, which addTopic() relies on.
void SiteWriter::expectTopic(const helpgen::HelpTopicTable::Entry& entry) {
    Page p;
    p.file = pageFile(entry.def.contextString);
    if (!m_build.browseOff())
        p.browse = entry.def.browse;
    // What the page's neighbours show of it, as the renderer gives it.
    p.parts.contextString = entry.def.contextString;
    // The title is needed before the topic is made: a page's link to its next neighbour is written
    // while that neighbour may still be waiting.
    p.parts.title = entry.def.jumpText();
    m_pages.push_back(std::move(p));
}

void SiteWriter::startPages(SiteOutput& output) {
    // write() calls this too, so a caller that never started the writer still gets its pages; a
    // second call does nothing.
    if (m_writer.valid())
        return;
    // Done before the thread starts, because it reads the titles of all pages and addTopic()
    // replaces them later.
    linkBrowseSequences(m_previous, m_next);
    // The output is held by reference and must outlive the writer. m_failed belongs to the thread
    // until its result has been fetched.
    m_writer = runBeside([this, &output] { return writePages(output, m_failed); });
}

void SiteWriter::addTopic(TopicPage page) {
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        // More topics than were announced are dropped.
        if (m_ready >= m_pages.size())
            return;
        Page& p = m_pages[m_ready];
        p.parts = std::move(page);
        // Raised only after the page is stored, under the same lock, so a writer that sees the new
        // count sees the whole page.
        ++m_ready;
    }
    m_made.notify_one();
}

void SiteWriter::stopPages() {
    // Also the case after write(), which has already taken the result.
    if (!m_writer.valid())
        return;
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        // Set under the lock, or the writer could test the flag, miss the change and then sleep
        // through the notification.
        m_stop = true;
    }
    m_made.notify_one();
    m_writer.wait();
}

bool SiteWriter::writePages(SiteOutput& output, std::filesystem::path& failed) {
    for (std::size_t i = 0; i < m_pages.size(); ++i) {
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            // The count is tested before the stop flag matters: with three pages handed over and a
            // stop, pages 0 to 2 are still written and the loop ends at 3.
            m_made.wait(lock, [&] { return m_stop || m_ready > i; });
            if (m_ready <= i)
                return true; // stopped: no more pages come
        }
        // Read without the lock: addTopic() has moved past this page and does not touch it again.
        const Page& p = m_pages[i];
        PageParts parts;
        parts.title = ansi::toUtf8(p.parts.title);
        parts.nonScrollingHtml = p.parts.nonScrollingHtml;
        parts.bodyHtml = p.parts.bodyHtml;
        // Moved out, as each link is used for this one page only.
        parts.previous = std::move(m_previous[i]);
        parts.next = std::move(m_next[i]);
        // Reports nothing from this thread; write() gives the message for the failed target.
        if (!output.putQuietly(p.file, m_shell.page(parts), failed))
            return false;
    }
    return true;
}

// Takes no lock, so it must not run while addTopic() may still be storing pages.
std::vector<std::string> SiteWriter::warnings() const {
    std::vector<std::string> out;
    for (const Page& p : m_pages)
        out.insert(out.end(), p.parts.warnings.begin(), p.parts.warnings.end());
    return out;
}

void SiteWriter::linkBrowseSequences(std::vector<PageLinkTo>& previous,
                                     std::vector<PageLinkTo>& next) const {
    previous.assign(m_pages.size(), {});
    next.assign(m_pages.size(), {});
    std::vector<std::size_t> order;
    // Pages without a browse string get no neighbours; with browsing off that is all of them.
    for (std::size_t i = 0; i < m_pages.size(); ++i)
        if (!m_pages[i].browse.empty())
            order.push_back(i);
    // Positions are fixed-width digits: the strings sort as the sequence runs.
    std::stable_sort(order.begin(), order.end(), [this](std::size_t a, std::size_t b) {
        return m_pages[a].browse < m_pages[b].browse;
    });
    // Only neighbours in the sorted order are linked, and only within one sequence: A:001, A:002,
    // B:001 links the first two both ways and leaves B:001 alone.
    for (std::size_t k = 1; k < order.size(); ++k) {
        const Page& before = m_pages[order[k - 1]];
        const Page& after = m_pages[order[k]];
        if (sequenceOf(before.browse) != sequenceOf(after.browse))
            continue;
        next[order[k - 1]] = {after.file, ansi::toUtf8(after.parts.title)};
        previous[order[k]] = {before.file, ansi::toUtf8(before.parts.title)};
    }
}

std::string SiteWriter::contentsBody(const ContentsTree& tree) const {
    std::string title =
        tree.title().empty() ? std::string(StringTable::text(msg::SiteContents)) : tree.title();
    std::string body = "<h1>" + escapeHtml(title) + "</h1>\n";
    // Without a contents tree, every page is listed in topic order.
    if (tree.empty()) {
        body += "<ul class=\"tree\">\n";
        for (const Page& p : m_pages)
            body += "<li><a href=\"" + escapeHtml(p.file) + "\">" + htmlEscaped(p.parts.title) +
                    "</a></li>\n";
        return body + "</ul>\n";
    }
    // The keys are views into the pages' own strings, so m_pages must not change while the map is
    // in use. Of two pages with the same context string, the first is kept.
    std::unordered_map<std::string_view, const Page*> byContext;
    for (const Page& p : m_pages)
        byContext.emplace(p.parts.contextString, &p);
    return body + tree.html([&](const ContentsTree::Node& n) -> std::string {
        // An empty result means no target: macro entries, entries without a context, and contexts
        // that no page has.
        if (!n.macro.empty() || n.context.empty())
            return {};
        if (!n.helpFile.empty())
            return otherSiteLink(n.helpFile, n.context);
        const auto found = byContext.find(n.context);
        return found == byContext.end() ? std::string() : found->second->file;
    });
}

std::string SiteWriter::indexBody() const {
    IndexPage index;
    for (const Page& p : m_pages)
        for (const std::string& k : p.parts.keywords)
            index.add(k, p.file, p.parts.title);
    std::string body = "<h1>" + tableText(msg::SiteIndex) + "</h1>\n";
    // With no keywords at all, the page says so with the text the search uses for no results.
    if (index.empty())
        return body + "<p>" + tableText(msg::SiteNoResults) + "</p>\n";
    return body + index.html();
}

// The ids and data attributes are what the search script looks up, so they change together. The
// form sends its query back to this same page as "?q=", where the script reads it. The note stays
// visible until the script hides it.
std::string SiteWriter::searchBody() const {
    return "<h1>" + tableText(msg::SiteSearch) +
           "</h1>\n<form action=\"\" method=\"get\" role=\"search\">\n<label "
           "for=\"search-q\">" +
           tableText(msg::SiteSearchLabel) +
           "</label>\n<input id=\"search-q\" name=\"q\" type=\"search\">\n<button "
           "type=\"submit\">" +
           tableText(msg::SiteSearch) + "</button>\n</form>\n<p id=\"search-note\">" +
           tableText(msg::SiteSearchNeedsScript) +
           "</p>\n<p id=\"search-status\" role=\"status\" data-none=\"" +
           tableText(msg::SiteNoResults) + "\" data-count=\"" + tableText(msg::SiteResultCount) +
           "\"></p>\n<ol id=\"search-results\"></ol>\n";
}

// A bitmap a page shows, copied beside the pages under its base name (where
// the page looks for it) from where the help compiler finds it: the folder
// file's directory, or the path the author gave relative to it. A drive or
// an absolute path would take any file of the machine into the site.
bool SiteWriter::copyBitmap(SiteOutput& output, const Page& page, const std::string& image) const {
    namespace fs = std::filesystem;
    std::string relative = ansi::toUtf8(image);
    // Backslashes are turned first, so the test for a leading slash also catches "\dir\x.bmp" and
    // network paths.
    std::replace(relative.begin(), relative.end(), '\\', '/');
    const fs::path folderDir = m_build.folder().path().parent_path();
    const fs::path source = folderDir / relative;
    const std::string target = baseName(image);
    std::string bytes;
    // The path is tested before the file is read; a colon anywhere refuses it, which covers drives
    // such as "C:x.bmp".
    if (relative.empty() || relative.front() == '/' || relative.find(':') != std::string::npos ||
        m_build.folder().untitled() ||
        fileio::readRegularFile(source, kMaxBitmap, bytes) != fileio::ReadRefusal::None) {
        messages().warning(msg::PublishBitmapMissing, ansi::toUtf8(page.parts.title),
                           ansi::toUtf8(image));
        // A bitmap that cannot be taken costs a warning, not the site; false is kept for output
        // that cannot be written.
        return true;
    }
    // Pages written beside the bitmap: it stands where it is wanted, and an
    // input is never written over.
    if (fileio::sameFile(source, output.directory() / target))
        return true;
    return output.put(target, bytes);
}

// Every page must have been handed over by now: the writer is waited for, and the word list reads
// them all.
bool SiteWriter::write(SiteOutput& output, std::string_view cntText) {
    startPages(output);
    // Every page is made: the word list is made from them beside the
    // writing, which waits for the file system most of the time.
    std::future<std::string> wordList = runBeside([this] {
        SearchIndex words;
        for (const Page& p : m_pages)
            words.addPage(p.file, ansi::toUtf8(p.parts.title),
                          p.parts.nonScrollingHtml + " " + p.parts.bodyHtml);
        return words.script();
    });
    // After this the writer is gone, so this thread alone uses the output and may read m_failed.
    const bool pagesWritten = m_writer.get();
    if (!pagesWritten)
        return output.reportFailure(m_failed);
    // One copy for each base name, since that is the name the pages look for, however many of them
    // show it.
    std::unordered_set<std::string> bitmaps;
    for (const Page& p : m_pages)
        for (const std::string& image : p.parts.images)
            if (bitmaps.insert(baseName(image)).second && !copyBitmap(output, p, image))
                return false;
    const ContentsTree tree = ContentsTree::parse(cntText);
    // Walks the tree with its own stack instead of recursion, to warn of each macro entry;
    // contentsBody() gives those no link.
    std::vector<const ContentsTree::Node*> walk;
    for (const ContentsTree::Node& n : tree.roots())
        walk.push_back(&n);
    while (!walk.empty()) {
        const ContentsTree::Node* n = walk.back();
        walk.pop_back();
        if (!n->macro.empty())
            messages().warning(msg::PublishMacroEntry, n->text, n->macro);
        for (const ContentsTree::Node& c : n->children)
            walk.push_back(&c);
    }

    PageParts contents;
    contents.title = StringTable::text(msg::SiteContents);
    const std::string contentsHtml = contentsBody(tree);
    contents.bodyHtml = contentsHtml;
    PageParts index;
    index.title = StringTable::text(msg::SiteIndex);
    const std::string indexHtml = indexBody();
    index.bodyHtml = indexHtml;
    PageParts search;
    search.title = StringTable::text(msg::SiteSearch);
    const std::string searchHtml = searchBody();
    search.bodyHtml = searchHtml;
    // The search page alone asks for the script.
    search.searchScript = true;
    // Stops at the first file that fails, whose message put() has given. The word list comes last,
    // which leaves its thread the most time before get() has to wait.
    return output.put(std::string(sitefile::kContents), m_shell.page(contents)) &&
           output.put(std::string(sitefile::kIndex), m_shell.page(index)) &&
           output.put(std::string(sitefile::kSearch), m_shell.page(search)) &&
           output.put(std::string(sitefile::kStyle), siteStylesheet()) &&
           output.put(std::string(sitefile::kScript), siteSearchScript()) &&
           output.put(std::string(sitefile::kWords), wordList.get());
}

} // namespace topicraft::publish
