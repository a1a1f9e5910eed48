#pragma once
// Files dropped from the desktop on a folder window: imported as topics, one
// a file, or turned into link topics that open the file when followed. The
// window asks which; this is what follows the answer.

#include <filesystem>
#include <span>

namespace topicraft::folder {
class Folder;
}

namespace topicraft::jumps {

enum class LinkOutcome { Added, Skipped, Cancelled, Failed };

// A link topic "~~JumpFile Link to NAME" for `file`. When the folder has one
// under the file's name, the user may try the full name instead (No skips
// the file, Cancel ends the drop); one under the full name too is skipped.
LinkOutcome addFileLink(folder::Folder& folder, const std::filesystem::path& file);

enum class DroppedFilesAction { Import, Link };

// Each file in turn until one fails, the user cancels or Escape is pressed
// (checked between files; more than five files show the long-operation
// text). Import stores the open editors' changes first and asks whether
// lines are to be joined (the previous answer is the default button). Returns how many files were
// handled; the topics made before a failure stay.
int dropFiles(folder::Folder& folder, std::span<const std::filesystem::path> files,
              DroppedFilesAction action);

} // namespace topicraft::jumps
