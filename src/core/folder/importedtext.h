#pragma once
// The text of imported topics as it is stored: pieces of at most 20000
// bytes with CR LF line ends, one line each, or with the join-lines option
// one paragraph each. A delimited import also learns here where a topic's
// text ends: at a line beginning with the delimiter line.

#include "core/folder/textreader.h"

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

private:
    void take(const std::string& line);
    void endParagraph();

    TextReader& m_reader;
    std::string m_delimiter;
    bool m_joinLines;
    std::deque<std::string> m_pending;
    std::optional<Status> m_stop; // reached after the pending pieces
    std::string m_paragraph;
    bool m_inParagraph = false;
};

} // namespace topicraft::folder
