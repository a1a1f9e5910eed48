#pragma once
// Reads a text file for import through a 20000-byte buffer and delivers it in
// lines. The first buffer decides whether the file looks like text: a NUL, or
// a Ctrl-Z anywhere but in its last two bytes, says it does not. A Ctrl-Z
// closing the file is the DOS end-of-file mark and is not delivered.

#include "core/base/bytesource.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace topicraft::folder {

class TextReader {
public:
    static constexpr std::size_t kBufferSize = 20000;

    explicit TextReader(const ByteSource& source);
    TextReader(const TextReader&) = delete;
    TextReader& operator=(const TextReader&) = delete;

    enum class Status { Line, End, Error };

    // Fills the first buffer and tests the text; Error when the source
    // cannot be read. Called by the first readLine when not before.
    Status start();
    bool looksLikeText() const { return m_looksLikeText; }

    // The bytes up to and including the next LF, or `maxBytes` of them when
    // no LF comes sooner (a cut never falls between a CR and its LF).
    Status readLine(std::string& line, std::size_t maxBytes);
    // The next line, LF included, when the buffer holds all of it; empty
    // otherwise. Nothing is consumed.
    std::string_view peekLine() const;
    // Where the next byte delivered lies in the source, and where the text ends.
    std::int64_t position() const { return m_next - static_cast<std::int64_t>(m_used - m_pos); }
    std::int64_t end() const { return m_end; }

private:
    bool fill();

    const ByteSource& m_source;
    std::vector<char> m_buffer;
    std::int64_t m_next = 0; // source offset of the next fill
    std::int64_t m_end = 0;  // where the delivered text ends
    std::size_t m_used = 0;
    std::size_t m_pos = 0;
    bool m_started = false;
    bool m_looksLikeText = false;
};

} // namespace topicraft::folder
