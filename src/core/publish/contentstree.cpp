/*
 * Reads contents text line by line into nested nodes and writes single entries of the tree as
 * HTML. parse() takes a line's leading digits as its level, lets entryText() part the caption from
 * the target, and hangs the node under the book open at that level. The list walk in the header
 * then calls writeEntry() and escaped() for each node's markup. Captions become UTF-8 while
 * parsing and are escaped only on writing.
 */
#include "core/publish/contentstree.h"

#include "core/base/ansi.h"
#include "core/publish/sitetext.h"

namespace topicraft::publish {

namespace {

std::string_view trimLeft(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    return s;
}

// The entry's text up to its first '=' that has no backslash before it, with
// the backslashes of "\=" dropped; `rest` receives what follows the '='.
std::string entryText(std::string_view s, std::string_view& rest, bool& hasTarget) {
    std::string text;
    hasTarget = false;
    for (std::size_t i = 0; i < s.size(); ++i) {
        // The pair is consumed together, so "A\=B=ctx" gives the text "A=B" and the rest "ctx". A
        // backslash before any other character stays in the text.
        if (s[i] == '\\' && i + 1 < s.size() && s[i + 1] == '=') {
            text += '=';
            ++i;
        } else if (s[i] == '=') {
            rest = s.substr(i + 1);
            hasTarget = true;
            return text;
        } else {
            text += s[i];
        }
    }
    return text;
}

} // namespace

ContentsTree ContentsTree::parse(std::string_view cntText) {
    ContentsTree tree;
    // The open books by level: path[k] is the children of the book at level k.
    std::vector<std::vector<Node>*> path{&tree.m_roots};
    while (!cntText.empty()) {
        const std::size_t nl = cntText.find('\n');
        std::string_view line = cntText.substr(0, nl);
        cntText.remove_prefix(nl == std::string_view::npos ? cntText.size() : nl + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        line = trimLeft(line);
        if (line.empty())
            continue;
        if (line.front() == ':') {
            // The test of the seventh character keeps a longer word such as ":Titles" from passing
            // as the title. Of several title lines the last one wins.
            if (ansi::startsWithNoCase(line, ":Title") &&
                (line.size() == 6 || line[6] == ' ' || line[6] == '\t'))
                tree.m_title = ansi::toUtf8(ansi::trimBlanks(line.substr(6)));
            continue;
        }
        std::size_t digits = 0;
        int level = 0;
        // Stopping once the level reaches 100 keeps a long row of digits from overflowing the int;
        // the digits left over fall into the text.
        while (digits < line.size() && line[digits] >= '0' && line[digits] <= '9' && level < 100)
            level = level * 10 + (line[digits++] - '0');
        if (digits == 0 || level < 1)
            continue; // not an entry line: the viewer ignores it as well
        std::string_view rest;
        bool hasTarget = false;
        Node node;
        node.text = ansi::toUtf8(
            ansi::trimBlanks(entryText(trimLeft(line.substr(digits)), rest, hasTarget)));
        if (!hasTarget) {
            node.book = true;
        } else if (!rest.empty() && rest.front() == '!') {
            node.macro = ansi::toUtf8(ansi::trimBlanks(rest.substr(1)));
        } else {
            rest = ansi::trimBlanks(rest);
            const std::size_t win = rest.find('>');
            if (win != std::string_view::npos) {
                node.window = ansi::toUtf8(rest.substr(win + 1));
                rest = rest.substr(0, win);
            }
            const std::size_t at = rest.find('@');
            if (at != std::string_view::npos) {
                node.helpFile = ansi::toUtf8(rest.substr(at + 1));
                rest = rest.substr(0, at);
            }
            node.context = std::string(ansi::trimBlanks(rest));
        }
        // A level deeper than one below the open book hangs under the
        // deepest open one, as the viewer shows it.
        const std::size_t depth =
            std::min<std::size_t>(static_cast<std::size_t>(level), path.size()) - 1;
        // Deeper levels must go before the push_back below, which may move the siblings and leave
        // pointers to their children dangling. With one book open path has two entries, so a level
        // 3 line gets depth min(3, 2) - 1 = 1; resize never grows path.
        path.resize(depth + 1);
        std::vector<Node>& siblings = *path[depth];
        siblings.push_back(std::move(node));
        if (siblings.back().book)
            path.push_back(&siblings.back().children);
    }
    return tree;
}

std::string ContentsTree::escaped(std::string_view utf8) {
    return escapeHtml(utf8);
}

void ContentsTree::writeEntry(const Node& node, const std::string& link, std::string& out) {
    if (link.empty()) {
        out += "<span class=\"entry\">" + escapeHtml(node.text) + "</span>";
        return;
    }
    out += "<a href=\"" + escapeHtml(link) + "\">" + escapeHtml(node.text) + "</a>";
}

} // namespace topicraft::publish
