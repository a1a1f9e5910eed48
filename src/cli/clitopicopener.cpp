#include "cli/clitopicopener.h"

#include "core/base/ansi.h"

#include <cstdio>
#include <string>

namespace topicraft::cli {

void CliTopicOpener::openTopicAt(std::string_view topic, std::uint32_t offset) {
    const std::string line =
        "at: " + ansi::toUtf8(topic) + " offset " + std::to_string(offset) + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}

} // namespace topicraft::cli
