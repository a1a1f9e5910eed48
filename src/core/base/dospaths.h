#pragma once
// Paths between the two worlds of a help build: the DOS programs the build
// writes for (help compilers, batch files) see drive-qualified paths with
// backslashes; this program works with native paths. The whole native tree
// is drive Z:, as Wine maps it, so a native absolute path keeps its meaning.

#include <filesystem>
#include <string>
#include <string_view>

namespace topicraft {

inline constexpr char kDosRootDrive = 'Z';

// The absolute form of `path` as a DOS program reads it ("Z:\dir\FILE.RTF"),
// in ANSI bytes. A name with characters that have no ANSI form keeps their
// UTF-8 bytes rather than losing them.
std::string dosPath(const std::filesystem::path& path);

// How the project file `projectFile` names `file`: by its name alone when it
// lies in the project's directory (the compilers look there first, and no
// code page has to hold the directory's name), else by its DOS path.
std::string dosPathFrom(const std::filesystem::path& projectFile,
                        const std::filesystem::path& file);

// A path an author wrote in DOS form (ANSI bytes): a drive letter means an
// absolute path, backslashes separate directories, and a relative path is
// taken from `base`.
std::filesystem::path nativePath(std::string_view dosText, const std::filesystem::path& base);

} // namespace topicraft
