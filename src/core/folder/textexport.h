#pragma once
// Topics to a text file: each topic's name with the chosen decorations
// (a blank line around it, the delimiter line before it, a line of dashes
// after it), then its text; long lines broken at a column when asked. The
// file is written as a user's document: the old one is kept as .BAK and
// replaced only by a complete new file.

#include "core/base/bytesink.h"
#include "core/settings/textexportoptions.h"

#include <filesystem>
#include <span>

namespace topicraft::folder {

class Folder;
class QzAssociation;

// The options dialog's test of the break column: with breaking on, a
// positive number of up to three digits; error 139 otherwise.
bool checkBreakColumn(const settings::TextExportOptions& options);

// The text of the export, topics in the order given. False after the
// message when a topic's text cannot be read.
bool writeTopicsAsText(const Folder& folder, std::span<QzAssociation* const> topics, ByteSink& sink,
                       const settings::TextExportOptions& options);

// The export after the file dialog: open editors store their changes, then
// it asks before overwriting a file (73),
// refuses a read-only one (286), keeps the old one as .BAK, writes the new
// one and remembers it as the folder's last export file.
bool exportTopicsToFile(Folder& folder, std::span<QzAssociation* const> topics,
                        const std::filesystem::path& file,
                        const settings::TextExportOptions& options);

} // namespace topicraft::folder
