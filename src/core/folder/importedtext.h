#pragma once
// The text of imported topics as it is stored: pieces of at most 20000
// bytes with CR LF line ends, one line each, or with the join-lines option
// one paragraph each. A delimited import also learns here where a topic's
// text ends: at a line beginning with the delimiter line.

#include "core/folder/textreader.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

namespace topicraft::folder {

class ImportedText {
public:
    // A piece never exceeds the size of an imported topic, so that an empty
    // topic always takes the next one.
    static constexpr std::size_t kMaxPiece = 20000;

    // `delimiter` empty: the whole file is one text.
    ImportedText(TextReader& reader, std::string_view delimiter, bool joinLines);

    enum class Status { Piece, Delimiter, End, Error };
    // The next piece; Delimiter once when a delimiter line was read (the line
    // after it is the next topic's name), End at the end of the file.
    Status next(std::string& piece);
    // A piece that did not fit into the topic: the next call delivers it again.
    void putBack(std::string piece) { m_pending.push_front(std::move(piece)); }
    // The line after the last one read, when the reader holds all of it
    // (empty otherwise): after a delimiter, the next topic's name line.
    std::string_view peekLine() const { return m_reader.peekLine(); }
    // The share of the file read so far, 0 to 1 (1 for an empty file), and
    // the bytes after it.
    double shareRead() const {
        return m_reader.end() > 0
                   ? static_cast<double>(m_reader.position()) / static_cast<double>(m_reader.end())
                   : 1.0;
    }
    double bytesLeft() const {
        return static_cast<double>(std::max<std::int64_t>(m_reader.end() - m_reader.position(), 0));
    }
    // The fewest bytes a topic takes: its delimiter line (a name line at least
    // without a delimiter).
    std::size_t shortestTopic() const { return m_delimiter.size() + 1; }

private:
    void take(const std::string& line);
    void endParagraph();

    TextReader& m_reader;
    std::string m_delimiter;
    bool m_joinLines;
    std::deque<std::string> m_pending;
    std::optional<Status> m_stop; // reached after the pending pieces
    std::string m_paragraph;
    std::string m_line; // kept between calls: its buffer is reused
    bool m_inParagraph = false;
};

} // namespace topicraft::folder
