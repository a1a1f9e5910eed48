#pragma once
// Topics' stored texts as one text, the way Copy Topic Contents puts them on
// the clipboard: with names included, each topic's name and a blank line
// before its text and a blank line between two topics; without, the texts
// run on. Line ends stay CR LF as stored.

#include <optional>
#include <span>
#include <string>

namespace topicraft::folder {

class Folder;
class QzAssociation;

// A topic's stored text; false after the message that names where it lies.
bool readTopicText(const Folder& folder, const QzAssociation& topic, std::string& text);

// Names go in only with two topics or more. Nothing, after the message,
// when a text cannot be read.
std::optional<std::string> topicContentsText(const Folder& folder,
                                             std::span<const QzAssociation* const> topics,
                                             bool includeNames);

} // namespace topicraft::folder
