#pragma once
// Finding a program's file the way the start functions do: a name with a
// directory part is taken as it is, a bare name is looked for in the
// directories of PATH, in order.

#include "core/platform/iprocessrunner.h"

#include <filesystem>
#include <optional>
#include <string_view>

namespace topicraft::platform {

// `searchPath` is a PATH-style list; the empty directory of "a::b" is the
// current directory, as for the shell.
std::optional<std::filesystem::path> findProgram(std::string_view name, std::string_view searchPath,
                                                 SearchFor kind);
// Along the process's own PATH.
std::optional<std::filesystem::path> findProgram(std::string_view name, SearchFor kind);

} // namespace topicraft::platform
