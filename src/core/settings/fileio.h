#pragma once
// Whole-file reads and safe whole-file replacement for the settings files.

#include <filesystem>
#include <string>
#include <string_view>

namespace topicraft::settings {

// The file's bytes; false (and `out` empty) when it is missing or unreadable.
bool readWholeFile(const std::filesystem::path& path, std::string& out);

// Replaces the file's contents with `bytes`, or creates it. The new contents
// go to a temporary file in the same directory that is then renamed over the
// old one, so a failure at any point leaves the old file as it was. The
// file's permission bits are kept and a symbolic link keeps pointing at the
// file it named. A file whose owner write bit is clear is read-only and is
// refused, as the platform's profile functions refused it.
bool replaceFile(const std::filesystem::path& path, std::string_view bytes);

// Creates `dir` and any missing parents with mode 0700 (private to the user).
bool makePrivateDirectories(const std::filesystem::path& dir);

} // namespace topicraft::settings
