#pragma once
// A topic's key in the topic index: its name plus the order keys the topic
// list sorts by, its last list row and an optional scratch file.

#include "core/base/vstring.h"
#include "core/folder/topicwindowrecord.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>

namespace topicraft::folder {

class QzAssociation;

class VTopic : public VString {
public:
    VTopic(std::string_view name, QzAssociation* entry) : VString(name), m_entry(entry) {}
    ~VTopic();
    VTopic(const VTopic&) = delete;
    VTopic& operator=(const VTopic&) = delete;

    using OrderKeys = std::array<std::uint16_t, TopicWindowRecord::kOrderKeyCount>;
    const OrderKeys& orderKeys() const { return m_orderKeys; }
    // Copied from the record whenever the topic is put into the topic list,
    // so the list's order cannot change under it while it stands there.
    void takeOrderKeys(const TopicWindowRecord& record);

    // The index entry this key belongs to: a list row reaches its topic's
    // value without a lookup.
    QzAssociation* entry() const { return m_entry; }

    std::int32_t listOrdinal() const { return m_listOrdinal; }
    void setListOrdinal(std::int32_t row) { m_listOrdinal = row; }

    const std::filesystem::path* scratchFile() const { return m_scratchFile.get(); }
    void setScratchFile(const std::filesystem::path& path);
    // Deletes the scratch file, if any, and forgets it.
    void clearScratchFile();

private:
    OrderKeys m_orderKeys{};
    QzAssociation* m_entry;
    std::int32_t m_listOrdinal = -1;
    std::unique_ptr<std::filesystem::path> m_scratchFile;
};

} // namespace topicraft::folder
