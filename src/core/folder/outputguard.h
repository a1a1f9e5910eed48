#pragma once
// No output of work on a folder may be the folder file itself or its backup:
// writing it would replace the document being worked on, removing it would
// lose it. Outputs are compared by file identity, so another spelling of the
// name, a link or a path through another directory is caught as well.

#include <filesystem>
#include <span>

namespace topicraft::folder {

class Folder;

// True when `output` is neither the folder's file nor its backup; otherwise
// the message naming both has been shown.
bool outputClearOfFolder(const Folder& folder, const std::filesystem::path& output);
// The same for each of `outputs`, stopping at the first that is not.
bool outputsClearOfFolder(const Folder& folder, std::span<const std::filesystem::path> outputs);

} // namespace topicraft::folder
