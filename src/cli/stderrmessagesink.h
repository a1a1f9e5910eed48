#pragma once
// Messages of the headless front end: one line on stderr each, questions
// answered by the command line's --yes / --no.

#include "core/platform/imessagesink.h"

namespace topicraft::cli {

class StderrMessageSink : public platform::IMessageSink {
public:
    explicit StderrMessageSink(int answer) : m_answer(answer) {}
    int showBox(platform::BoxKind kind, int id, std::string_view caption,
                std::string_view text) override;

    // "Caption: text" with CR LF and LF shown as \n, so one message is one line.
    static std::string oneLine(std::string_view caption, std::string_view text);

private:
    int m_answer;
};

} // namespace topicraft::cli
