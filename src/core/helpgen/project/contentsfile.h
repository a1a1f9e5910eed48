#pragma once
// The contents file (CNT) of the Windows 95 help viewer, written from the
// folder's ~CNTFileContents topic.

#include <filesystem>

namespace topicraft {
class ByteSink;
}
namespace topicraft::folder {
class QzAssociation;
}

namespace topicraft::helpgen {

class HelpBuild;

// Writes the contents file when the folder has a ~CNTFileContents topic (the
// first one when there are more); nothing to do is success. The file is
// replaced only by a complete new one. False after the message.
bool writeContentsFile(HelpBuild& build);

// The ~CNTFileContents topic the contents file is written from: the first
// one with a text (with the warning when there are more), or null. False
// after the message when a topic cannot be read.
bool contentsFileTopic(HelpBuild& build, const folder::QzAssociation*& topic);

// The contents file of `topic` into `sink`. False after the message.
bool writeContentsText(HelpBuild& build, const folder::QzAssociation& topic, ByteSink& sink);

// The RTF file's name with CNT in place of its extension.
std::filesystem::path contentsFilePath(const HelpBuild& build);

} // namespace topicraft::helpgen
