#pragma once
// The generated help folders of the help-generation benchmarks: topics of
// prose with jumps to other topics and some bold, and ~HelpAttributes topics
// giving every topic a HelpTopic statement with keywords, so that the
// attribute analysis has real work to do.

#include <cstddef>
#include <ostream>
#include <string>

namespace topicraft::folder {
class Folder;
}

namespace topicraft::bench {

std::string helpTopicName(int i);

// One topic's text in the folder's own statements, as Markdown and as
// halibut input (its paragraphs; jumps as \k, the bold note as \e).
struct HelpTopicText {
    std::string folder;
    std::string markdown;
    std::string halibut;
};
HelpTopicText helpTopicText(int i, int topics, std::size_t size);

// Adds the attribute topics and `topics` topics of about `size` bytes to
// the folder (as working copies); the Markdown of the texts goes to
// `markdown` when given. The text bytes of the help topics, or 0 on failure.
// The same topics as one halibut input file: a chapter per topic with its
// keywords as index terms. False when it could not be written.
bool writeHalibutTopics(std::ostream& out, int topics, std::size_t size);
std::size_t addHelpFolderTopics(folder::Folder& folder, int topics, std::size_t size,
                                std::ostream* markdown);

} // namespace topicraft::bench
