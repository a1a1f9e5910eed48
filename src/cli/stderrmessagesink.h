#pragma once
// Messages of the headless front end: one line on stderr each, questions
// answered by the command line's --yes / --no.

#include "core/platform/imessagesink.h"

#include <cstddef>
#include <memory>
#include <new>
#include <string>
#include <string_view>

namespace topicraft::cli {

class StderrMessageSink : public platform::IMessageSink {
public:
    explicit StderrMessageSink(int answer) : m_answer(answer) {}
    // Questions asked from now on get `answer` (Yes or No).
    void setAnswer(int answer) { m_answer = answer; }
    // Holds `bytes` of address space back until message 5 is shown: the
    // clean-up after it (closing a folder lists its topics, paths are built)
    // needs memory of its own, and a failure there would abort the program.
    // Where there is less, it holds what there is (halving down to 64 KiB).
    void holdMemoryReserve(std::size_t bytes);
    // Writes straight to stderr without touching the heap: message 5 is shown
    // when memory has run out.
    int showBox(platform::BoxKind kind, int id, std::string_view caption,
                std::string_view text) override;

    // "Caption: text" with CR LF, LF and CR shown as \n, so one message is one
    // line; handed to `emit` in pieces.
    template <class Emit>
    static void emitOneLine(std::string_view caption, std::string_view text, Emit&& emit) {
        emit(caption);
        emit(std::string_view(": "));
        std::size_t start = 0;
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] != '\r' && text[i] != '\n')
                continue;
            emit(text.substr(start, i - start));
            emit(std::string_view("\\n"));
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            start = i + 1;
        }
        emit(text.substr(start));
    }
    static std::string oneLine(std::string_view caption, std::string_view text);

private:
    int m_answer;
    std::unique_ptr<char[]> m_reserve; // never touched, so it costs no pages
};

} // namespace topicraft::cli
