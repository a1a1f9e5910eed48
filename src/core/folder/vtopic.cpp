#include "core/folder/vtopic.h"

namespace topicraft::folder {

VTopic::~VTopic() {
    clearScratchFile();
}

void VTopic::takeOrderKeys(const TopicWindowRecord& record) {
    for (int i = 0; i < TopicWindowRecord::kOrderKeyCount; ++i)
        m_orderKeys[static_cast<size_t>(i)] = record.orderKey(i);
}

void VTopic::setScratchFile(const std::filesystem::path& path) {
    clearScratchFile();
    m_scratchFile = std::make_unique<std::filesystem::path>(path);
}

void VTopic::clearScratchFile() {
    if (!m_scratchFile)
        return;
    std::error_code ec;
    std::filesystem::remove(*m_scratchFile, ec);
    m_scratchFile.reset();
}

} // namespace topicraft::folder
