#pragma once
// The whole stored text of a topic, for the special topics that the help
// build copies into its files as they stand.

#include <string>

namespace topicraft::folder {
class Folder;
class QzAssociation;
} // namespace topicraft::folder

namespace topicraft::helpgen {

// The topic's text as stored; false after the reader's message.
bool readTopicText(const folder::Folder& folder, const folder::QzAssociation& topic,
                   std::string& out);

} // namespace topicraft::helpgen
