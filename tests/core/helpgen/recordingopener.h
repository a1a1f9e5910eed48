#pragma once
// Remembers where the build sent the author after an error, in order.

#include "core/helpgen/analysis/itopicopener.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace topicraft::testing {

struct OpenedAt {
    std::string topic;
    std::uint32_t offset;
};

class RecordingOpener : public helpgen::ITopicOpener {
public:
    void openTopicAt(std::string_view topic, std::uint32_t offset) override {
        opened.push_back({std::string(topic), offset});
    }
    std::vector<OpenedAt> opened;
};

} // namespace topicraft::testing
