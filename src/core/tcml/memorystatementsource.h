#pragma once
// A statement topic held in memory, delivered line by line as the folder's
// topic reader would deliver it.

#include "core/tcml/istatementsource.h"

#include <string>
#include <string_view>

namespace topicraft::tcml {

class MemoryStatementSource : public IStatementSource {
public:
    explicit MemoryStatementSource(std::string_view text, std::string name = "memory")
        : m_text(text), m_name(std::move(name)) {}

    Status open() override;
    Status readLine(std::string& line) override;
    std::string fileName() const override { return m_name; }

private:
    std::string_view m_text;
    std::string m_name;
    std::size_t m_next = 0; // start of the next line in m_text
};

} // namespace topicraft::tcml
