#pragma once
// Where an error in a statement sends the author: the desktop program opens
// the topic's editor with the caret at the offset, the command line prints
// "at: TOPIC:LINE:COLUMN". Offsets count as the topic editor counts its caret.

#include <cstdint>
#include <string_view>

namespace topicraft::helpgen {

class ITopicOpener {
public:
    virtual ~ITopicOpener() = default;
    virtual void openTopicAt(std::string_view topic, std::uint32_t offset) = 0;
};

} // namespace topicraft::helpgen
