/*
 * Collects the links of the HTML pages in one directory and checks them against the files on disk.
 * siteLinks takes its pages from sitePages and splits each link it finds into file and fragment;
 * deadLinkReason then judges one such link and returns an empty string when it finds nothing
 * wrong. The pages are searched as plain text, not parsed.
 */
#include "sitecheck.h"

#include "tempdir.h"

#include <algorithm>

namespace topicraft::testing {

namespace fs = std::filesystem;

namespace {

std::string decoded(std::string s) {
    static const std::pair<std::string, std::string> kRefs[] = {
        {"&amp;", "&"}, {"&quot;", "\""}, {"&#39;", "'"}, {"&lt;", "<"}, {"&gt;", ">"}};
    for (const auto& [ref, c] : kRefs)
        for (std::size_t at = s.find(ref); at != std::string::npos; at = s.find(ref, at + 1))
            s.replace(at, ref.size(), c);
    return s;
}

} // namespace

std::vector<fs::path> sitePages(const fs::path& dir) {
    std::vector<fs::path> pages;
    for (const fs::directory_entry& e : fs::directory_iterator(dir))
        if (e.path().extension() == ".html")
            pages.push_back(e.path());
    std::sort(pages.begin(), pages.end());
    return pages;
}

std::vector<SiteLink> siteLinks(const fs::path& dir) {
    std::vector<SiteLink> links;
    for (const fs::path& page : sitePages(dir)) {
        const std::string html = readFileBytes(page);
        for (const std::string attr : {" href=\"", " src=\""}) {
            for (std::size_t at = html.find(attr); at != std::string::npos;
                 at = html.find(attr, at + 1)) {
                const std::size_t start = at + attr.size();
                const std::size_t end = html.find('"', start);
                if (end == std::string::npos)
                    break;
                SiteLink l;
                l.page = page.filename().string();
                // Decoded before the split, since the '#' inside &#39; would otherwise be taken
                // for the start of a fragment.
                l.url = decoded(html.substr(start, end - start));
                std::string rest = l.url;
                // The fragment comes off first: 'a.html?x=1#top' gives fragment 'top' and file
                // 'a.html', while '#top' leaves the file empty, which means the page itself.
                const std::size_t hash = rest.find('#');
                if (hash != std::string::npos) {
                    l.fragment = rest.substr(hash + 1);
                    rest.erase(hash);
                }
                const std::size_t query = rest.find('?');
                if (query != std::string::npos)
                    rest.erase(query);
                l.file = rest;
                links.push_back(std::move(l));
            }
        }
    }
    return links;
}

std::string deadLinkReason(const fs::path& dir, const SiteLink& link) {
    if (link.url.empty())
        return "empty link";
    if (link.url.find(':') != std::string::npos)
        return "not a relative link";
    const fs::path target = link.file.empty() ? dir / link.page : dir / link.file;
    std::error_code ec;
    // weakly_canonical accepts a path whose end does not exist, so a missing file gets as far as
    // its own message below. With '..' resolved, 'sub/../b.html' stays inside while '../b.html' is
    // reported.
    const fs::path resolved = fs::weakly_canonical(target, ec);
    const fs::path root = fs::weakly_canonical(dir, ec);
    const auto rel = resolved.lexically_relative(root);
    if (rel.empty() || *rel.begin() == "..")
        return "leaves the site";
    if (!fs::is_regular_file(resolved))
        return "no file " + link.file;
    if (!link.fragment.empty() &&
        readFileBytes(resolved).find(" id=\"" + link.fragment + "\"") == std::string::npos)
        return "no element #" + link.fragment + " in " + link.file;
    return {};
}

} // namespace topicraft::testing
