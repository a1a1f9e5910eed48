/*
 * Collects the stored texts of topics into one string. The joining function calls the reading
 * function once per topic, in the order given, and adds names and blank lines around the results.
 * The first text that fails ends the run, and the part already joined is dropped.
 */
#include "core/folder/topiccontents.h"

#include "core/base/messageservice.h"
#include "core/base/stringring.h"
#include "core/folder/folder.h"
#include "core/folder/tmemofile.h"

namespace topicraft::folder {

bool readTopicText(const Folder& folder, const QzAssociation& topic, std::string& text) {
    auto reader = folder.openContent(topic);
    if (!reader)
        return false;
    // A failed read can look like an early end of the text, so the reader's error flag is asked as
    // well.
    if (reader->readAll(text) && !reader->readError())
        return true;
    // Named by where the text lies.
    if (topic.value().hasWorkingCopy())
        messages().error(msg::CantReadFile, stringRing().load(msg::TemporaryFileKind),
                         topic.value().workingCopyName());
    else
        messages().error(msg::CantReadFile, stringRing().load(msg::FolderFileKind),
                         folder.path().string());
    return false;
}

std::optional<std::string> topicContentsText(const Folder& folder,
                                             std::span<const QzAssociation* const> topics,
                                             bool includeNames) {
    // Topics A and B with texts x and y give A, blank line, x, blank line, B, blank line, y.
    const bool names = includeNames && topics.size() > 1;
    std::string out;
    std::string text;
    for (std::size_t i = 0; i < topics.size(); ++i) {
        if (names) {
            if (i > 0)
                out += "\r\n\r\n";
            out += topics[i]->name();
            out += "\r\n\r\n";
        }
        text.clear();
        if (!readTopicText(folder, *topics[i], text))
            return std::nullopt;
        out += text;
    }
    return out;
}

} // namespace topicraft::folder
