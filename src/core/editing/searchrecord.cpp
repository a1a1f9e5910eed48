/*
 * Translates the search record between its 520 stored bytes and plain fields. fromBytes keeps a
 * copy of all the bytes in m_raw beside the decoded fields, and toBytes lays the fields over that
 * copy, which is how unused bytes survive a round trip.
 */
#include "core/editing/searchrecord.h"

#include "core/base/bytefields.h"

namespace topicraft::editing {

SearchRecord SearchRecord::fromBytes(const unsigned char* p) {
    SearchRecord r;
    std::copy(p, p + kSize, r.m_raw.begin());
    r.searchText = fittedText(p + kSearchTextOffset, kTextField);
    r.replaceText = fittedText(p + kReplaceTextOffset, kTextField);
    const std::uint16_t bits = getWord(p + kBitsOffset);
    r.caseSensitive = (bits & kCaseSensitiveBit) != 0;
    r.continueFromCurrentTopic = (bits & kContinueBit) != 0;
    r.alsoContents = getFlag(p + kAlsoContentsOffset);
    r.allOccurrences = getFlag(p + kAllOccurrencesOffset);
    r.promptOnReplace = getFlag(p + kPromptOffset);
    r.replaceMode = getFlag(p + kReplaceModeOffset);
    return r;
}

// The buffer at p must hold kSize bytes. The raw copy comes first because the steps below work on
// what it put there.
void SearchRecord::toBytes(unsigned char* p) const {
    std::copy(m_raw.begin(), m_raw.end(), p);
    putTextIfChanged(p + kSearchTextOffset, kTextField, searchText);
    putTextIfChanged(p + kReplaceTextOffset, kTextField, replaceText);
    // Starting from the stored word keeps the other 14 bits: 6 with case sensitive on and continue
    // off becomes 7, then 5.
    std::uint16_t bits = getWord(p + kBitsOffset);
    bits = static_cast<std::uint16_t>(caseSensitive ? bits | kCaseSensitiveBit
                                                    : bits & ~kCaseSensitiveBit);
    bits = static_cast<std::uint16_t>(continueFromCurrentTopic ? bits | kContinueBit
                                                               : bits & ~kContinueBit);
    putWord(p + kBitsOffset, bits);
    putFlagIfChanged(p + kAlsoContentsOffset, alsoContents);
    putFlagIfChanged(p + kAllOccurrencesOffset, allOccurrences);
    putFlagIfChanged(p + kPromptOffset, promptOnReplace);
    putFlagIfChanged(p + kReplaceModeOffset, replaceMode);
}

} // namespace topicraft::editing
