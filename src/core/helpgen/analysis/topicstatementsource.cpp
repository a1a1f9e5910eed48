#include "core/helpgen/analysis/topicstatementsource.h"

#include "core/folder/folder.h"
#include "core/folder/tmemofile.h"

namespace topicraft::helpgen {

TopicStatementSource::TopicStatementSource(const folder::Folder& folder,
                                           const folder::QzAssociation& topic)
    : m_folder(&folder), m_topic(&topic) {}

TopicStatementSource::~TopicStatementSource() = default;

tcml::IStatementSource::Status TopicStatementSource::open() {
    // The reader shows its own message (a missing working copy, a damaged
    // folder file, memory) when the text cannot be reached.
    m_reader = m_folder->openContent(*m_topic);
    if (!m_reader)
        return Status::Reported;
    m_buffer.resize(kMaxLine + 1);
    return Status::Ok;
}

tcml::IStatementSource::Status TopicStatementSource::readLine(std::string& line) {
    if (!m_reader)
        return Status::Failed;
    if (!m_reader->readLine(m_buffer.data(), m_buffer.size(), false))
        return m_reader->readError() ? Status::Failed : Status::End;
    line.assign(m_buffer.data());
    return Status::Ok;
}

std::string TopicStatementSource::fileName() const {
    return m_folder->displayName();
}

} // namespace topicraft::helpgen
