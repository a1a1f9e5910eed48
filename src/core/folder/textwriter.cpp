#include "core/folder/textwriter.h"

namespace topicraft::folder {

namespace {

bool isBlankOrTab(char c) {
    return c == ' ' || c == '\t';
}

} // namespace

void TextWriter::writeLine(std::string_view line) {
    std::size_t contentEnd = line.size();
    while (contentEnd > 0 && (line[contentEnd - 1] == '\r' || line[contentEnd - 1] == '\n'))
        --contentEnd;
    std::string_view content = line.substr(0, contentEnd);
    const std::string_view end = contentEnd < line.size() ? line.substr(contentEnd) : "\r\n";
    if (m_breakColumn > 0) {
        for (std::size_t cut = breakPoint(content); cut != std::string_view::npos;
             cut = breakPoint(content)) {
            // The blanks at a break go with it.
            std::string_view part = content.substr(0, cut);
            while (part.size() > 1 && isBlankOrTab(part.back()))
                part.remove_suffix(1);
            m_sink.write(part);
            content.remove_prefix(cut);
            while (!content.empty() && isBlankOrTab(content.front()))
                content.remove_prefix(1);
            if (content.empty())
                break;
            m_sink.write("\r\n");
        }
    }
    m_sink.write(content);
    m_sink.write(end);
}

std::size_t TextWriter::breakPoint(std::string_view content) const {
    const std::size_t column = static_cast<std::size_t>(m_breakColumn);
    const std::size_t tab = static_cast<std::size_t>(m_tabSize);
    std::size_t width = 0;
    std::size_t over = std::string_view::npos; // first character past the column
    for (std::size_t i = 0; i < content.size(); ++i) {
        width += content[i] == '\t' ? tab - width % tab : 1;
        if (width > column) {
            over = i;
            break;
        }
    }
    if (over == std::string_view::npos)
        return over;
    // The blank at the column itself may take the line break; blanks that
    // indent the line are no break point, or a part would hold nothing else.
    std::size_t indent = 0;
    while (indent < over && isBlankOrTab(content[indent]))
        ++indent;
    for (std::size_t i = over; i > indent; --i)
        if (isBlankOrTab(content[i]))
            return i;
    // A first character wider than the column still goes out alone.
    return over > 0 ? over : 1;
}

} // namespace topicraft::folder
