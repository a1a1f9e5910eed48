/*
 * Lays out a folder image byte by byte: version word, save counter, header, then per topic a
 * length-prefixed name, the record and the length-prefixed content. Numbers go in through word(),
 * and the version picks the header size, the record size and the marker words around the record.
 */
#include "folderbytes.h"

namespace topicraft::testing {

// Low byte first on any host: 0xFE1A becomes 1A FE.
std::string word(std::uint16_t v) {
    std::string s;
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>(v >> 8);
    return s;
}

// Nine words, 12 zero bytes and three words: 18 + 12 + 6 = 36.
std::string newRecord36(bool wordWrap, bool autoIndent, std::uint16_t orderNumber) {
    std::string r = word(wordWrap) + word(autoIndent) + word(0x8000) + word(0) + word(0x8000) +
                    word(0) + word(0) + word(0) + word(orderNumber) + std::string(12, '\0') +
                    word(0) + word(0xFFFF) + word(0xFFFF);
    return r;
}

std::string newHeader834() {
    std::string h(834, '\0');
    // Each replacement is as long as the range it covers, so the later offsets hold and the size
    // stays 834.
    h.replace(171 + 102, 2, word(1)); // standard help font
    h.replace(414, 8, word(0x8000) + word(0) + word(0x8000) + word(0));
    h.replace(784, 2, word(10));
    return h;
}

std::string folderBytes(int version, std::uint16_t saveCounter,
                        const std::vector<TopicBytes>& topics, std::string header) {
    size_t headerSize = version == 9046 ? 0 : (version == 9049 ? 834 : 746);
    // A header passed in goes out at its own length, not padded or cut to headerSize.
    if (header.empty())
        header.assign(headerSize, '\0');
    std::string out = word(static_cast<std::uint16_t>(version)) + word(saveCounter) + header;
    for (const auto& t : topics) {
        out += word(static_cast<std::uint16_t>(t.name.size())) + t.name;
        std::string rec = t.record;
        switch (version) {
        case 9046:
            if (rec.empty())
                rec.assign(4, '\0');
            out += rec;
            break;
        case 9047:
            if (rec.empty())
                rec.assign(32, '\0');
            out += rec;
            break;
        case 9048:
            if (rec.empty())
                rec.assign(32, '\0');
            // The markers add four bytes: a 32-byte record takes 36 here.
            out += word(0x1234) + rec + word(0x5678);
            break;
        default:
            if (rec.empty())
                rec = newRecord36();
            out += word(0xFE1A) + rec + word(0xFF1A);
            break;
        }
        out += word(static_cast<std::uint16_t>(t.content.size())) + t.content;
    }
    return out;
}

} // namespace topicraft::testing
