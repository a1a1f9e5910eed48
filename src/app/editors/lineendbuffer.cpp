/*
 * Remembers in setText whether the file had CR LF line ends and, if not, drops those CRs again in
 * text().
 */
#include "app/editors/lineendbuffer.h"

namespace topicraft::app {

std::string LineEndBuffer::text() const {
    std::string bytes = m_inner.text();
    if (m_crlf)
        return bytes;
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i)
        if (!(bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n'))
            out += bytes[i];
    return out;
}

void LineEndBuffer::setText(std::string_view bytes) {
    // Mixed line ends count as CR LF, and so does text without a line feed, even empty text.
    m_crlf =
        bytes.find("\r\n") != std::string_view::npos || bytes.find('\n') == std::string_view::npos;
    m_inner.setText(bytes);
}

} // namespace topicraft::app
