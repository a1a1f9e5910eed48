#pragma once
// One TOPICLINK record before it is placed in |TOPIC: its type, the two
// data parts, and how many character positions it occupies.

#include <cstdint>
#include <string>

namespace topicraft::hlp {

struct TopicRecord {
    static constexpr std::uint8_t kTopicHeader = 0x02;
    static constexpr std::uint8_t kText = 0x20;

    std::uint8_t type = kText;
    std::string linkData1;
    std::string linkData2;
    std::uint32_t topicLength = 0;
    bool nonScroll = false;
};

} // namespace topicraft::hlp
