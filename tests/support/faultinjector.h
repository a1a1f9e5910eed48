#pragma once
// Makes chosen file operations fail, and watches the others, for as long as
// it lives: the file layer's seam, installed on construction.

#include "core/base/fileio.h"

#include <functional>
#include <mutex>
#include <vector>

namespace topicraft::testing {

class ScriptedFaults : public fileio::FaultInjector {
public:
    // Decides for each operation: the errno to fail it with, or 0.
    using Rule = std::function<int(fileio::Op, const std::filesystem::path&)>;
    explicit ScriptedFaults(Rule rule) : m_rule(std::move(rule)) {
        m_previous = fileio::setFaultInjector(this);
    }
    ~ScriptedFaults() override { fileio::setFaultInjector(m_previous); }
    ScriptedFaults(const ScriptedFaults&) = delete;
    ScriptedFaults& operator=(const ScriptedFaults&) = delete;

    // Called from any thread that works on files.
    int failure(fileio::Op op, const std::filesystem::path& path) override {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_seen.push_back(op);
        return m_rule(op, path);
    }
    // Every operation that passed the seam, in order.
    const std::vector<fileio::Op>& seen() const { return m_seen; }

private:
    std::mutex m_mutex;
    Rule m_rule;
    fileio::FaultInjector* m_previous = nullptr;
    std::vector<fileio::Op> m_seen;
};

} // namespace topicraft::testing
