/*
 * Stands in as the message sink and checks each box against the front of a queue of expected ids,
 * failing the test on a mismatch or a leftover.
 */
#include "scriptedmessages.h"

#include <gtest/gtest.h>

namespace topicraft::testing {

ScriptedMessages::ScriptedMessages() : m_previous(messages().sink()) {
    messages().setSink(this);
}

// Puts back the sink found at construction, so nested instances must end in reverse order.
ScriptedMessages::~ScriptedMessages() {
    messages().setSink(m_previous);
    for (const auto& e : m_expected)
        ADD_FAILURE() << "expected message " << e.id << " was never shown";
}

ScriptedMessages& ScriptedMessages::expect(int id, int answer) {
    m_expected.push_back({id, answer});
    return *this;
}

int ScriptedMessages::showBox(BoxKind kind, int id, std::string_view caption,
                              std::string_view text) {
    // Recorded before the check, so unexpected messages show up in recorded() too.
    m_recorded.push_back(
        {kind, id, std::string(caption), std::string(text), messages().questionDefault()});
    // A mismatch leaves the queue alone: with 5 and 7 expected, an early 7 fails and gets Cancel,
    // and 5 is still next.
    if (m_expected.empty() || m_expected.front().id != id) {
        ADD_FAILURE() << "unexpected message " << id << " (" << caption << "): " << text
                      << (m_expected.empty()
                              ? std::string()
                              : "; expected " + std::to_string(m_expected.front().id));
        return platform::ResultCancel;
    }
    int answer = m_expected.front().answer;
    m_expected.pop_front();
    return answer;
}

} // namespace topicraft::testing
