/*
 * Goes through the build's output extensions and asks, one file at a time, about each regular file
 * whose own name differs from its short form. Each Yes deletes at once, so a later answer other
 * than Yes ends the command with the earlier files already gone.
 */
#include "core/helpgen/build/longnamecheck.h"

#include "core/base/fileio.h"
#include "core/base/messageservice.h"
#include "core/platform/imessagesink.h"

#include <array>
#include <string_view>

namespace topicraft::helpgen {

bool confirmLongNameOutputs(const std::filesystem::path& folderFile, bool longNamesInUse,
                            const ShortNameOf& shortNameOf) {
    if (!longNamesInUse || !shortNameOf || folderFile.empty())
        return true;
    if (shortNameOf(folderFile).filename() == folderFile.filename())
        return true;
    constexpr std::array<std::string_view, 5> kExtensions = {".RTF", ".HLP", ".HPJ", ".BAT",
                                                             ".HPO"};
    for (std::string_view extension : kExtensions) {
        std::filesystem::path longNamed = folderFile;
        longNamed.replace_extension(extension);
        // With the error code a path that cannot be examined counts as absent instead of throwing.
        std::error_code ec;
        if (!std::filesystem::is_regular_file(longNamed, ec))
            continue;
        // Each file's own short form is looked up; the folder's need not match it.
        const std::filesystem::path shortNamed = shortNameOf(longNamed);
        if (shortNamed.filename() == longNamed.filename())
            continue;
        const std::string shortName = shortNamed.filename().string();
        const std::string explanation =
            MessageService::formatFromTable(msg::LongNameExplanation, shortName);
        if (messages().question(MessageService::warningCaption(), msg::LongNameOverwrite,
                                longNamed.filename().string(), shortName,
                                explanation) != platform::ResultYes)
            return false;
        fileio::removeFile(longNamed);
    }
    return true;
}

} // namespace topicraft::helpgen
