#pragma once
// Reading a published site back the way a browser follows it: every href
// and src of its pages, each resolved against the page's directory, with
// its fragment.

#include <filesystem>
#include <string>
#include <vector>

namespace topicraft::testing {

struct SiteLink {
    std::string page;     // the file it is written in
    std::string url;      // as written (character references decoded)
    std::string file;     // the path part, empty for "#..."
    std::string fragment; // after '#'
};

// Every href="..." and src="..." of every .html file of `dir`.
std::vector<SiteLink> siteLinks(const std::filesystem::path& dir);
// What is wrong with a link: empty when it reaches a file of the site and,
// with a fragment, an element of that file with that id.
std::string deadLinkReason(const std::filesystem::path& dir, const SiteLink& link);
// The .html files of `dir`.
std::vector<std::filesystem::path> sitePages(const std::filesystem::path& dir);

} // namespace topicraft::testing
