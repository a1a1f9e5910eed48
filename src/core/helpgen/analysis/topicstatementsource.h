#pragma once
// A folder topic's text as the statement parser and the RTF writer read it:
// line by line, each line with its line end as stored. A line longer than
// the editor's 32767 characters is delivered in pieces of that size, as the
// editor would have broken it.

#include "core/tcml/istatementsource.h"

#include <memory>
#include <string>

namespace topicraft::folder {
class Folder;
class QzAssociation;
class TMemoFile;
} // namespace topicraft::folder

namespace topicraft::helpgen {

class TopicStatementSource : public tcml::IStatementSource {
public:
    static constexpr std::size_t kMaxLine = 32767;

    TopicStatementSource(const folder::Folder& folder, const folder::QzAssociation& topic);
    ~TopicStatementSource() override;

    Status open() override;
    Status readLine(std::string& line) override;
    std::string fileName() const override;

private:
    const folder::Folder* m_folder;
    const folder::QzAssociation* m_topic;
    std::unique_ptr<folder::TMemoFile> m_reader;
    std::string m_buffer;
};

} // namespace topicraft::helpgen
