#pragma once
// The options of exporting topics to a text file (33 bytes inside the general
// options record; the data of the export options dialog).
//
//   0  delimiter line written before topic names, up to 20 characters and NUL
//  21  break paragraphs into lines (16-bit flag)
//  23  break column as the dialog's text, up to 3 digits and NUL
//  27  do not export the topic name (16-bit flag)
//  29  blank line before and after the topic name (16-bit flag)
//  31  line of dashes after the topic name (16-bit flag)

#include <string>

namespace topicraft::settings {

struct TextExportOptions {
    static constexpr int kSize = 33;
    static constexpr int kDelimiterSize = 21;
    static constexpr int kBreakColumnSize = 4;

    std::string delimiterLine;
    bool breakLines = false;
    std::string breakColumn = "72";
    bool noTopicName = false;
    bool blankLinesAroundName = false;
    bool dashesAfterName = false;

    static TextExportOptions fromBytes(const unsigned char* p);
    void toBytes(unsigned char* p) const;

    bool operator==(const TextExportOptions&) const = default;
};

} // namespace topicraft::settings
