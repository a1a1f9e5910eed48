#pragma once
// Where a statement topic's text comes from when it is parsed line by line:
// the folder's topic reader in the program, a memory text in tests and fuzzers.

#include <string>

namespace topicraft::tcml {

class IStatementSource {
public:
    enum class Status {
        Ok,
        End,      // readLine only: no more lines
        Failed,   // the text cannot be read; the parser reports it with the file name
        Reported, // the text cannot be read and the source has shown its own message
    };

    virtual ~IStatementSource() = default;

    virtual Status open() = 0;
    // The next line with its line end as stored (CR LF, or LF); the last line
    // may have none.
    virtual Status readLine(std::string& line) = 0;
    // Names the text in the message about a failed open or read.
    virtual std::string fileName() const = 0;
};

} // namespace topicraft::tcml
