#include "core/folder/topicwindowrecord.h"

namespace topicraft::folder {

TopicWindowRecord::TopicWindowRecord() {
    setRect(Rect16::notRecorded());
    setIconPosition(-1, -1);
}

Rect16 TopicWindowRecord::rect() const {
    return {static_cast<std::int16_t>(word(4)), static_cast<std::int16_t>(word(6)),
            static_cast<std::int16_t>(word(8)), static_cast<std::int16_t>(word(10))};
}

void TopicWindowRecord::setRect(const Rect16& r) {
    setWord(4, static_cast<std::uint16_t>(r.x));
    setWord(6, static_cast<std::uint16_t>(r.y));
    setWord(8, static_cast<std::uint16_t>(r.width));
    setWord(10, static_cast<std::uint16_t>(r.height));
}

} // namespace topicraft::folder
