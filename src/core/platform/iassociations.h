#pragma once
// Which program opens a document: the association of its file name
// extension. The command is an argument list whose first entry is the
// program; the document's name has already taken the place of the marker in
// the associated command, as one argument.
//
// Codes as the Windows lookup gives them: above 32 found, 31 no association,
// 2 the document does not exist.

#include "core/platform/iprocessrunner.h"

#include <filesystem>
#include <string>
#include <vector>

namespace topicraft::platform {

struct AssociationResult {
    int code = 0;
    std::vector<std::string> command;
    bool found() const { return code > 32 && !command.empty(); }
    const std::string& program() const { return command.front(); }
    // The command started in `workingDirectory`.
    ProcessRequest request(const std::filesystem::path& workingDirectory) const {
        return {command.front(), {command.begin() + 1, command.end()}, workingDirectory};
    }
};

class IAssociations {
public:
    virtual ~IAssociations() = default;
    virtual AssociationResult commandFor(const std::filesystem::path& document) const = 0;
};

} // namespace topicraft::platform
