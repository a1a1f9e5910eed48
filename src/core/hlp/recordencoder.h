#pragma once
// Turns a topic's paragraphs into display records: paragraphs that share
// their format (and region) share a record, each record starts with a font
// command, every command takes up one string of the text part. A table row
// is one table record; a paragraph holding an anchor starts a record, so
// that a jump to the anchor lands where its paragraph begins.

#include "core/hlp/helptopic.h"
#include "core/hlp/topicrecord.h"

#include <functional>
#include <string>
#include <vector>

namespace topicraft::hlp {

class FontTable;

class RecordEncoder {
public:
    // The window's number in |SYSTEM, or -1; the bitmap's |bmN number, or -1.
    using Lookup = std::function<int(const std::string&)>;

    RecordEncoder(FontTable& fonts, Lookup windowNumber, Lookup pictureNumber)
        : m_fonts(fonts), m_windowNumber(std::move(windowNumber)),
          m_pictureNumber(std::move(pictureNumber)) {}

    // `rows` gives the geometry of the paragraphs' table rows. A topic
    // without paragraphs still gets a record: an empty paragraph, so that
    // it has a position of its own.
    std::vector<TopicRecord> encode(const std::vector<Paragraph>& paragraphs,
                                    const std::vector<TableRow>& rows = {});

    // A record is closed once it grows past this, so that most records stay
    // inside one topic block.
    static constexpr std::size_t kRecordTarget = 2048;

private:
    class Builder;

    FontTable& m_fonts;
    Lookup m_windowNumber;
    Lookup m_pictureNumber;
};

// The pieces of a hidden jump target such as "ctx@file>win", "ctx>win",
// or "!Macro()".
struct JumpTarget {
    std::string context;
    std::string file;
    std::string window;
    std::string macro;
    bool isMacro = false;
};
JumpTarget parseJumpTarget(const std::string& target);

} // namespace topicraft::hlp
