#include "cli/stderrmessagesink.h"

#include <cstdio>
#include <string>

namespace topicraft::cli {

std::string StderrMessageSink::oneLine(std::string_view caption, std::string_view text) {
    std::string line(caption);
    line += ": ";
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            continue;
        if (text[i] == '\n' || text[i] == '\r')
            line += "\\n";
        else
            line += text[i];
    }
    return line;
}

int StderrMessageSink::showBox(platform::BoxKind kind, int, std::string_view caption,
                               std::string_view text) {
    std::string line = oneLine(caption, text);
    std::fprintf(stderr, "%s\n", line.c_str());
    return kind == platform::BoxKind::Question ? m_answer : platform::ResultOk;
}

} // namespace topicraft::cli
