#pragma once
// The topics a command is given by name, as a folder window's selection is:
// once each and in list order, whatever order they were named in.

#include "core/folder/folder.h"

#include <string>
#include <vector>

namespace topicraft::cli {

// The topics `typed` names (UTF-8, letter case and outer blanks ignored) in
// list order; every ordinary topic when none is named. False after the
// message when a name is not in the folder (`shownFolder` names it there).
bool chooseTopics(folder::Folder& folder, const std::vector<std::string>& typed,
                  const std::string& shownFolder, std::vector<folder::QzAssociation*>& chosen);

} // namespace topicraft::cli
