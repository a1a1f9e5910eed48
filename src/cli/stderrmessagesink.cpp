#include "cli/stderrmessagesink.h"

#include "core/base/stringtable.h"

#include <cstdio>

namespace topicraft::cli {

std::string StderrMessageSink::oneLine(std::string_view caption, std::string_view text) {
    std::string line;
    emitOneLine(caption, text, [&](std::string_view piece) { line += piece; });
    return line;
}

void StderrMessageSink::holdMemoryReserve(std::size_t bytes) {
    m_reserve.reset();
    for (std::size_t n = bytes; n >= (64u << 10) && !m_reserve; n /= 2)
        m_reserve.reset(new (std::nothrow) char[n]);
}

int StderrMessageSink::showBox(platform::BoxKind kind, int id, std::string_view caption,
                               std::string_view text) {
    if (id == msg::MemoryShortage)
        m_reserve.reset();
    // One lock for the whole line, so that no other write of this process
    // lands in the middle of it.
    flockfile(stderr);
    emitOneLine(caption, text, [](std::string_view piece) {
        fwrite_unlocked(piece.data(), 1, piece.size(), stderr);
    });
    fputc_unlocked('\n', stderr);
    funlockfile(stderr);
    return kind == platform::BoxKind::Question ? m_answer : platform::ResultOk;
}

} // namespace topicraft::cli
