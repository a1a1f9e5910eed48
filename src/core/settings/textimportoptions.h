#pragma once
// The options of importing topics from a delimited text file (25 bytes inside
// the general options record; the data of the import options dialog).
//
//   0  delimiter line, up to 20 characters and NUL
//  21  join lines to form paragraphs (16-bit flag)
//  23  append topics with duplicate names (16-bit flag)

#include <string>

namespace topicraft::settings {

struct TextImportOptions {
    static constexpr int kSize = 25;
    static constexpr int kDelimiterSize = 21;

    std::string delimiterLine;
    bool joinLines = false;
    bool appendDuplicates = false;

    static TextImportOptions fromBytes(const unsigned char* p);
    void toBytes(unsigned char* p) const;

    bool operator==(const TextImportOptions&) const = default;
};

} // namespace topicraft::settings
