#pragma once
// Temporary files and directories that tell who made them. A new file is
// written under a temporary name beside its target and renamed into place;
// a process killed on the way leaves that file behind. Its name carries the
// process id and the machine's boot id, so that a later run can tell a file
// whose writer is gone from one that a live process may still be writing,
// and remove only the first kind.

#include <filesystem>
#include <string>
#include <string_view>

namespace topicraft::fileio {

// Scratch directories are named "QXN.<tag>.XXXXXX".
inline constexpr std::string_view kScratchPrefix = "QXN.";

// "<boot>-<pid>": the first eight hexadecimal digits of the boot id and this
// process's id. Goes into every temporary name this process makes.
const std::string& ownerTag();

// The tag of a temporary name made with ownerTag() (the part after the
// target's name), or empty when `name` is no such name.
std::string_view ownerTagOf(std::string_view name);

// The writer named by `tag` is gone: a process of this boot that no longer
// runs, or, for a tag of another boot, a file last written before this
// machine started (a writer on another machine sharing the directory keeps
// its file fresh). `modifiedSeconds` is the file's modification time.
bool ownerGone(std::string_view tag, long long modifiedSeconds);

// Removes from `dir` the temporary files (hidden "*.new" files and "*.$QX"
// files) and, with `directories`, the scratch directories whose owner is
// gone: of this user only, never a link. Errors are ignored; what cannot be
// removed now is tried again next time.
void removeDeadTemporaries(const std::filesystem::path& dir, bool directories = false);

} // namespace topicraft::fileio
