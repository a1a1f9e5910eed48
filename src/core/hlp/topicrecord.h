#pragma once
// One TOPICLINK record before it is placed in |TOPIC: its type, the two
// data parts, and how many character positions it occupies.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace topicraft::hlp {

struct TopicRecord {
    static constexpr std::uint8_t kTopicHeader = 0x02;
    static constexpr std::uint8_t kText = 0x20;
    static constexpr std::uint8_t kTable = 0x23;

    std::uint8_t type = kText;
    std::string linkData1;
    std::string linkData2;
    std::uint32_t topicLength = 0;
    bool nonScroll = false;
    // Context strings defined inside the record, each with the character
    // position it stands at, counted from the record's first position.
    std::vector<std::pair<std::string, std::uint32_t>> anchors;
};

} // namespace topicraft::hlp
