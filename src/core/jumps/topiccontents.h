#pragma once
// The text Copy Topic Contents puts on the clipboard: the stored texts of the
// selected topics in list order, each after its name and a blank line when
// names are included, and a blank line between two topics then.

#include <optional>
#include <string>
#include <vector>

namespace topicraft::folder {
class Folder;
class QzAssociation;
} // namespace topicraft::folder

namespace topicraft::jumps {

// Copy Topic Contents' question whether names go with the texts; its
// default button is the previous answer (at first Yes). Nothing on Cancel.
std::optional<bool> askIncludeNames();

// The last answer to that question (at first Yes), which the non-help RTF
// export's plain text follows without asking.
bool rememberedIncludeNames();

// The topics selected in the folder's list, in list order.
std::vector<const folder::QzAssociation*> selectedTopics(const folder::Folder& folder);

// Nothing (after the message) when a text cannot be read or memory runs out.
std::optional<std::string>
topicContentsText(const folder::Folder& folder,
                  const std::vector<const folder::QzAssociation*>& topics, bool includeNames);

} // namespace topicraft::jumps
