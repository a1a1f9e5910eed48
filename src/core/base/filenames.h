#pragma once
// The forms of a file name used inside messages.

#include <filesystem>
#include <string>

namespace topicraft {

// The file's name without its directory (UTF-8). Linux has long names only,
// so the long and the short form are the same name.
std::string displayName(const std::filesystem::path& path);

// The full path (UTF-8), made absolute against the current directory.
std::string fullName(const std::filesystem::path& path);

} // namespace topicraft
