#pragma once
// Puts imported text into topics: a new topic, a duplicate under its first
// free continuation name, or the end of the existing topic (its last
// continuation) when duplicates are appended. A topic takes text up to 20000
// characters; the rest goes on in continuation topics.

#include "core/folder/importedtext.h"

#include <string>
#include <string_view>

namespace topicraft::folder {

class Folder;
class QzAssociation;

class TopicImporter {
public:
    static constexpr std::size_t kTopicLimit = 20000;

    // `shownFile` names the text file in messages.
    TopicImporter(Folder& folder, ImportedText& text, std::string_view shownFile);
    TopicImporter(const TopicImporter&) = delete;
    TopicImporter& operator=(const TopicImporter&) = delete;
    // The last topic made is selected alone, as each one was when it came.
    ~TopicImporter();

    // The text up to the next delimiter line or the end of the file, under
    // `name` (normalised, not empty). False after the message; Escape and
    // termination requests are polled before each topic is made.
    bool importTopic(const std::string& name, bool appendDuplicates);
    // Whether the last topic ended at a delimiter line (another may follow).
    bool reachedDelimiter() const { return m_reachedDelimiter; }

private:
    enum class Stop { Full, Delimiter, End, Error };
    Stop collect(std::string& text, std::int64_t size);
    bool addNew(const std::string& name, std::string_view text);
    bool append(QzAssociation& topic, std::string_view text);
    bool currentSize(QzAssociation& topic, std::int64_t& size);

    Folder& m_folder;
    ImportedText& m_text;
    std::string m_file;
    QzAssociation* m_last = nullptr;
    int m_made = 0;
    bool m_reachedDelimiter = false;
};

} // namespace topicraft::folder
