#pragma once
// Before Create Help opens its dialog: a folder kept under a long file name
// builds into files named after its short name, so a file that carries the
// long name would stand beside the new one and be taken for it. Each such
// file (RTF, HLP, HPJ, BAT, HPO, in this order) is offered for deletion.

#include <filesystem>
#include <functional>

namespace topicraft::helpgen {

// The short form of a path (the same path where the file system knows no
// other form).
using ShortNameOf = std::function<std::filesystem::path(const std::filesystem::path&)>;

// False when the user chose No (the command ends); true once every such
// file is deleted or none was there. Asks nothing unless long file names
// are in use and the folder's short name differs from its long one.
bool confirmLongNameOutputs(const std::filesystem::path& folderFile, bool longNamesInUse,
                            const ShortNameOf& shortNameOf);

} // namespace topicraft::helpgen
