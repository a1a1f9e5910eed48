#pragma once
// Messages of the headless front end on stderr, questions answered by the
// command line (--yes / --no, or a command's own option for its question).
//
// A message is "Caption: " and its first line; each further line follows
// indented by two blanks (empty lines stay empty), so a message stays one
// block that a reader can tell from the next. A question ends with how it was
// answered and, when by default, how to answer it otherwise.

#include "core/platform/imessagesink.h"

#include <cstddef>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <string_view>

namespace topicraft::cli {

class StderrMessageSink : public platform::IMessageSink {
public:
    explicit StderrMessageSink(int answer) : m_answer{answer, {}, false} {}
    // Questions asked from now on get `answer` (Yes or No); `given` when the
    // command line said so (--yes or --no), not the default.
    void setAnswer(int answer, bool given);
    // Question `id` is answered by the command's own `option` instead: Yes
    // when it was given, otherwise No.
    void answerWith(int id, std::string_view option, bool given);
    // Holds `bytes` of address space back until message 5 is shown: the
    // clean-up after it (closing a folder lists its topics, paths are built)
    // needs memory of its own, and a failure there would abort the program.
    // Where there is less, it holds what there is (halving down to 64 KiB).
    void holdMemoryReserve(std::size_t bytes);
    // Writes straight to stderr without touching the heap for anything but a
    // question: message 5 is shown when memory has run out.
    int showBox(platform::BoxKind kind, int id, std::string_view caption,
                std::string_view text) override;

    // The message as it is written (without its final line end), handed to
    // `emit` in pieces: CR LF, LF and CR each end a line, line ends at the
    // very end are dropped, and `tail` follows the last line.
    template <class Emit>
    static void emitMessage(std::string_view caption, std::string_view text, std::string_view tail,
                            Emit&& emit) {
        while (!text.empty() && (text.back() == '\r' || text.back() == '\n'))
            text.remove_suffix(1);
        emit(caption);
        emit(std::string_view(": "));
        std::size_t start = 0;
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] != '\r' && text[i] != '\n')
                continue;
            emit(text.substr(start, i - start));
            emit(std::string_view("\n"));
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            start = i + 1;
            if (start < text.size() && text[start] != '\r' && text[start] != '\n')
                emit(std::string_view("  "));
        }
        emit(text.substr(start));
        emit(tail);
    }
    static std::string messageText(std::string_view caption, std::string_view text,
                                   std::string_view tail = {});

private:
    struct Answer {
        int result;
        std::string option; // empty: --yes / --no
        bool given;
    };
    // " — answered No (use --yes)" and the like.
    static std::string answeredTail(const Answer& answer);

    Answer m_answer;
    std::map<int, Answer> m_ownAnswers;
    std::unique_ptr<char[]> m_reserve; // never touched, so it costs no pages
};

} // namespace topicraft::cli
