#pragma once
// The Find and Replace dialogs' data (520 bytes), one per program, shared by
// every editor and folder window and kept in the preference file:
//
//   offset  size  field
//        0   255  search text, NUL-terminated
//      255     2  bits: 0 case sensitive; 1 continue from the current topic
//      257     2  also search topic contents (flag)
//      259   255  replace text, NUL-terminated
//      514     2  all occurrences (flag)
//      516     2  prompt on replace (flag)
//      518     2  replace mode: set by Replace, cleared by Find (flag)
//
// Texts are ANSI bytes of at most 254 characters. Bytes the fields do not
// use are kept as read, so an unchanged record writes back the same bytes.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace topicraft::editing {

class SearchRecord {
public:
    static constexpr std::size_t kSize = 520;
    static constexpr std::size_t kTextField = 255;

    static constexpr std::size_t kSearchTextOffset = 0;
    static constexpr std::size_t kBitsOffset = 255;
    static constexpr std::size_t kAlsoContentsOffset = 257;
    static constexpr std::size_t kReplaceTextOffset = 259;
    static constexpr std::size_t kAllOccurrencesOffset = 514;
    static constexpr std::size_t kPromptOffset = 516;
    static constexpr std::size_t kReplaceModeOffset = 518;
    static_assert(kReplaceModeOffset + 2 == kSize);

    static constexpr std::uint16_t kCaseSensitiveBit = 1 << 0;
    static constexpr std::uint16_t kContinueBit = 1 << 1;

    // All fields off and empty, as a record of zero bytes reads.
    SearchRecord() = default;
    static SearchRecord fromBytes(const unsigned char* p);
    void toBytes(unsigned char* p) const;

    std::string searchText;
    std::string replaceText;
    bool caseSensitive = false;
    bool continueFromCurrentTopic = false;
    bool alsoContents = false;
    bool allOccurrences = false;
    bool promptOnReplace = false;
    bool replaceMode = false;

private:
    std::array<unsigned char, kSize> m_raw{};
};

} // namespace topicraft::editing
