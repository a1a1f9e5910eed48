#pragma once
// Puts imported text into topics: a new topic, a duplicate under its first
// free continuation name, or the end of the existing topic (its last
// continuation) when duplicates are appended. A topic takes text up to 20000
// characters; the rest goes on in continuation topics.

#include "core/folder/importedtext.h"

#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace topicraft::folder {

class Folder;
class QzAssociation;

class TopicImporter {
public:
    static constexpr std::size_t kTopicLimit = 20000;

    // `shownFile` names the text file in messages.
    TopicImporter(Folder& folder, ImportedText& text, std::string_view shownFile);
    // A name that the folder held before the import asks question 78
    // (replace it?): Yes gives that topic the imported text in place of its
    // own, No goes on as without the question, Cancel ends the import. The
    // topics the import itself makes never ask: a name twice in one file is
    // numbered (or appended), not lost.
    void askToReplace(bool ask) { m_askToReplace = ask; }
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
    // The texts of the new topics reach the spool's file; where they cannot,
    // those topics go again. False after the message.
    bool finish();

private:
    enum class Stop { Full, Delimiter, End, Error };
    Stop collect(std::string& text, std::int64_t size);
    // Starts loading the index slot of the name that follows the delimiter.
    void prefetchNextName() const;
    // Sizes the index and the list for the topics the rest of the file holds.
    void reserveAhead();
    bool addNew(const std::string& name, std::string_view text);
    bool append(QzAssociation& topic, std::string_view text);
    bool replace(QzAssociation& topic, std::string_view text);
    // 6 Yes (replace), 7 No, 2 Cancel; No without asking where nothing is asked.
    int replaceAnswer(const QzAssociation& existing) const;
    bool currentSize(QzAssociation& topic, std::int64_t& size);

    Folder& m_folder;
    ImportedText& m_text;
    std::string m_file;
    QzAssociation* m_last = nullptr;
    // The new topics whose texts may still lie only in the spool's buffer,
    // in the order they were made (and their rows appended).
    std::vector<QzAssociation*> m_pending;
    bool m_finished = false;
    int m_made = 0;
    bool m_reachedDelimiter = false;
    bool m_askToReplace = false;
    // The topics the import made, kept only while it asks: without the
    // question no topic is replaced anyway.
    std::unordered_set<const QzAssociation*> m_madeHere;
    // A topic's text and the piece read last, kept so that their buffers
    // serve every topic instead of being made anew for each.
    std::string m_collected;
    std::string m_piece;
};

} // namespace topicraft::folder
