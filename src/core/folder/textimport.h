#pragma once
// Topics from text files: a delimited file holding many topics (a delimiter
// line, the name on the next line, the text after it), or whole files that
// become one topic each. Texts longer than 20000 characters go on in
// numbered continuation topics. These are the steps after the file and
// options dialogs; open editors of the folder store their changes first.
// Each failure has shown its message, and the topics imported before it stay
// in the folder.

#include "core/base/bytesource.h"
#include "core/settings/textimportoptions.h"

#include <filesystem>
#include <span>
#include <string_view>

namespace topicraft::folder {

class Folder;

// Imports the delimited text file; on success the folder's import filter
// takes the file's extension. With `askToReplace`, a name the folder already
// holds asks whether its topic is to be replaced (TopicImporter::askToReplace).
bool importTopicsFromText(Folder& folder, const std::filesystem::path& file,
                          const settings::TextImportOptions& options, bool askToReplace = false);
// The same from bytes; `shownName` names them in messages.
bool importTopicsFromText(Folder& folder, const ByteSource& source, std::string_view shownName,
                          const settings::TextImportOptions& options, bool askToReplace = false);

// Question 131 of whole-file import; false on Cancel, otherwise the answer
// becomes the join-lines option.
bool askJoinLines(settings::TextImportOptions& options);

// Makes each file a topic named "Copy of" its full path, in order, stopping
// at the first failure; a file whose topic exists is skipped when the user
// agrees.
bool importWholeFiles(Folder& folder, std::span<const std::filesystem::path> files, bool joinLines);

} // namespace topicraft::folder
