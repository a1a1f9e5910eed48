#pragma once
// Prompts for tests: every input line is answered from a queue (nothing:
// the user cancels) and recorded; a prompt nobody announced fails the test.

#include "core/platform/iprompts.h"

#include <deque>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace topicraft::testing {

class ScriptedPrompts : public platform::IPrompts {
public:
    ScriptedPrompts& answer(std::optional<std::string> typed) {
        m_lines.push_back(std::move(typed));
        return *this;
    }
    std::optional<std::filesystem::path> saveFileName(const platform::SaveFileRequest&) override {
        ADD_FAILURE() << "unexpected save dialog";
        return std::nullopt;
    }
    std::optional<std::string> inputLine(const platform::InputLineRequest& request) override {
        asked.push_back(request);
        if (m_lines.empty()) {
            ADD_FAILURE() << "unexpected input line: " << request.title;
            return std::nullopt;
        }
        std::optional<std::string> typed = m_lines.front();
        m_lines.pop_front();
        return typed;
    }
    bool allAnswered() const { return m_lines.empty(); }

    std::vector<platform::InputLineRequest> asked;

private:
    std::deque<std::optional<std::string>> m_lines;
};

} // namespace topicraft::testing
