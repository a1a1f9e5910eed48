#pragma once
// The contents file (CNT) as the help viewer reads it, turned into the
// site's contents tree: headings become books that open and close without
// script (<details>/<summary>, reached and opened with the keyboard like any
// button), topic entries links to their pages. The text read is the one the
// help build writes, so the tree and the help file's contents tab agree.

#include <string>
#include <string_view>
#include <vector>

namespace topicraft::publish {

class ContentsTree {
public:
    struct Node {
        std::string text;     // UTF-8, as the viewer shows it
        std::string context;  // the topic's context string; empty for a book
        std::string helpFile; // "@file": a topic of another help file
        std::string window;   // ">window"
        std::string macro;    // "=!macro": an entry that runs a help macro
        bool book = false;
        std::vector<Node> children;
    };

    // Reads the CNT bytes (ANSI, CR LF or LF line ends). Lines the tree has
    // no use for (":Base", ":Index", ":Link", ":Include") are passed over.
    static ContentsTree parse(std::string_view cntText);

    const std::string& title() const { return m_title; } // ":Title", UTF-8
    const std::vector<Node>& roots() const { return m_roots; }
    bool empty() const { return m_roots.empty(); }

    // The tree as nested lists; `href` gives a topic entry's link (empty:
    // the entry is shown as text).
    template <class Href> std::string html(const Href& href) const {
        std::string out;
        writeList(m_roots, 0, out, [&](const Node& n) { return std::string(href(n)); });
        return out;
    }

private:
    template <class Href>
    static void writeList(const std::vector<Node>& nodes, int depth, std::string& out,
                          const Href& href);
    static void writeEntry(const Node& node, const std::string& link, std::string& out);
    static std::string escaped(std::string_view utf8);

    std::string m_title;
    std::vector<Node> m_roots;
};

template <class Href>
void ContentsTree::writeList(const std::vector<Node>& nodes, int depth, std::string& out,
                             const Href& href) {
    out += depth == 0 ? "<ul class=\"tree\">\n" : "<ul>\n";
    for (const Node& n : nodes) {
        out += "<li>";
        if (n.book) {
            // Top-level books start open: the tree reads like the viewer's
            // first look at it, and nothing hides until the reader asks.
            out += depth == 0 ? "<details open><summary>" : "<details><summary>";
            out += escaped(n.text);
            out += "</summary>\n";
            if (!n.children.empty())
                writeList(n.children, depth + 1, out, href);
            out += "</details>";
        } else {
            writeEntry(n, href(n), out);
        }
        out += "</li>\n";
    }
    out += "</ul>\n";
}

} // namespace topicraft::publish
