#pragma once
// One help topic as a web page's parts: what the site writer puts into its
// page shell. Texts marked raw are the folder's ANSI bytes, unescaped; the
// HTML fragments are UTF-8, escaped, and well-formed on their own.

#include <string>
#include <string_view>
#include <vector>

namespace topicraft::helpgen {
class HelpBuild;
}

namespace topicraft::publish {

struct PageLink {
    // The target topic's context string (upper case), or a help macro when `macro`.
    std::string target;
    bool popup = false;
    // The secondary window the jump opens (empty: the target's own).
    std::string window;
    // Another help file ("OTHER.HLP" as the author wrote it); empty: this one.
    std::string helpFile;
    // The jump runs a help macro, which has no page to go to.
    bool macro = false;
    // The href written for it (empty for a macro).
    std::string href;
};

struct TopicPage {
    std::string contextString;    // the topic's context string (file name stem of its page)
    std::string title;            // raw text
    std::string nonScrollingHtml; // the non-scrolling region, HTML fragment (empty when none)
    // HTML fragment, escaped, links as <a href="PAGE.html">...</a>. When the
    // topic shows its title, the fragment starts with it as <h1> (or the
    // non-scrolling region does); the shell adds no heading of its own.
    // Popups are links to "#popup-STEM" targets: <aside id="popup-STEM">
    // blocks at the end of bodyHtml that hold the popup topic's text, so a
    // popup reads without script (a :target rule may hide the others).
    std::string bodyHtml;
    std::vector<std::string> keywords; // K keywords, raw text
    std::vector<PageLink> links;       // every jump/popup found, for the link check
    std::vector<std::string> warnings; // one line each ("Topic 'X': ... skipped")
    // Bitmap files the page shows, as the author named them; the page
    // expects each beside itself under its baseName() (htmlescape.h).
    std::vector<std::string> images;
    bool leftOut = false; // the build's tags leave the topic out: no page
};

// The pages themselves come from TopicPageRenderer (topicpagerenderer.h):
//   publish::TopicPageRenderer renderer(build);   // analysed, RTF macros loaded
//   publish::TopicPage page;
//   if (!renderer.render(entry, page)) ...        // failed after its message
// A page file is pageStem(page.contextString) + ".html"; jumps are written
// as such links, popups as "#popup-STEM" links to blocks at the end of
// bodyHtml, jumps to another help file as otherSiteLink() makes them.

// The page file stem of a context string: letters, digits and '_' stay,
// every other byte becomes "-HH" (upper-case hex), so that no context
// string can leave the output directory or name a hidden file, and two
// context strings never share a page.
std::string pageStem(std::string_view contextString);

// A page of another help file's site, published beside this one under the
// name the publish command gives a site by default, the help file's name
// without directory and extension and ".html": "sub\\Other.hlp" and a
// context string give "../Other.html/STEM.html". Empty for a file without
// a name.
std::string otherSiteLink(std::string_view helpFile, std::string_view contextString);

} // namespace topicraft::publish
