#pragma once
// A message sink for tests: every message must have been announced with
// expect(), in order; each is recorded with its id and text, and questions get
// the answer given with their expectation. Anything unannounced fails the test.

#include "core/base/messageservice.h"

#include <deque>
#include <string>
#include <vector>

namespace topicraft::testing {

struct RecordedMessage {
    BoxKind kind;
    int id;
    std::string caption;
    std::string text;
    // The button a question box offered first.
    int defaultAnswer = platform::ResultYes;
};

class ScriptedMessages : public platform::IMessageSink {
public:
    ScriptedMessages();           // installs itself into messages()
    ~ScriptedMessages() override; // restores the previous sink, fails on unmet expectations

    ScriptedMessages(const ScriptedMessages&) = delete;
    ScriptedMessages& operator=(const ScriptedMessages&) = delete;

    // Announces the next message; `answer` is what a question box returns.
    ScriptedMessages& expect(int id, int answer = platform::ResultOk);

    const std::vector<RecordedMessage>& recorded() const { return m_recorded; }
    bool allMet() const { return m_expected.empty(); }
    std::vector<std::string> statusTexts() const { return m_status; }

    int showBox(BoxKind kind, int id, std::string_view caption, std::string_view text) override;
    void statusText(std::string_view text) override { m_status.emplace_back(text); }

private:
    struct Expectation {
        int id;
        int answer;
    };
    platform::IMessageSink* m_previous;
    std::deque<Expectation> m_expected;
    std::vector<RecordedMessage> m_recorded;
    std::vector<std::string> m_status;
};

} // namespace topicraft::testing
