/*
 * Writes each message box to stderr and answers questions without asking anyone. The answers are
 * set beforehand, a general one and others by message id; showBox() picks the one for the id,
 * prints it as the tail and returns it. A memory reserve taken earlier is given up when the memory
 * shortage message is shown.
 */
#include "cli/stderrmessagesink.h"

#include "core/base/stringtable.h"
#include "core/base/textformat.h"

#include <cstdio>

namespace topicraft::cli {

std::string StderrMessageSink::messageText(std::string_view caption, std::string_view text,
                                           std::string_view tail) {
    std::string out;
    emitMessage(caption, text, tail, [&](std::string_view piece) { out += piece; });
    return out;
}

void StderrMessageSink::setAnswer(int answer, bool given) {
    m_answer = {answer, {}, given};
}

void StderrMessageSink::answerWith(int id, std::string_view option, bool given) {
    m_ownAnswers[id] = {given ? platform::ResultYes : platform::ResultNo, std::string(option),
                        given};
}

// An empty option stands for the general switches: a given No shows --no, while a default No
// points to --yes.
std::string StderrMessageSink::answeredTail(const Answer& a) {
    const bool yes = a.result == platform::ResultYes;
    const std::string_view word = StringTable::text(yes ? msg::AnswerYes : msg::AnswerNo);
    if (a.given)
        return formatText(StringTable::text(msg::AnsweredAsAsked), word,
                          a.option.empty() ? (yes ? "--yes" : "--no") : a.option);
    // By default only No is ever given; the way to the other answer is the
    // option that turns it into Yes.
    return formatText(StringTable::text(msg::AnsweredByDefault), word,
                      a.option.empty() ? "--yes" : a.option);
}

void StderrMessageSink::holdMemoryReserve(std::size_t bytes) {
    // The old reserve goes first, so that its room can serve the new one.
    m_reserve.reset();
    // Asked for 256 KiB, it tries 256, 128 and 64 and then gives up; a request below 64 KiB holds
    // nothing. With nothrow a failed try yields null, which keeps the loop going.
    for (std::size_t n = bytes; n >= (64u << 10) && !m_reserve; n /= 2)
        m_reserve.reset(new (std::nothrow) char[n]);
}

int StderrMessageSink::showBox(platform::BoxKind kind, int id, std::string_view caption,
                               std::string_view text) {
    if (id == msg::MemoryShortage)
        m_reserve.reset();
    int result = platform::ResultOk;
    std::string tail;
    if (kind == platform::BoxKind::Question) {
        const auto own = m_ownAnswers.find(id);
        // The command's own answer for this id wins over the general one, even when --yes or --no
        // was given.
        const Answer& answer = own != m_ownAnswers.end() ? own->second : m_answer;
        result = answer.result;
        tail = answeredTail(answer);
    }
    // One lock for the whole message, so that no other write of this process
    // lands in the middle of it.
    flockfile(stderr);
    // The unlocked calls rely on the lock taken above, and funlockfile() must follow the last of
    // them.
    emitMessage(caption, text, tail, [](std::string_view piece) {
        fwrite_unlocked(piece.data(), 1, piece.size(), stderr);
    });
    fputc_unlocked('\n', stderr);
    funlockfile(stderr);
    return result;
}

} // namespace topicraft::cli
