#pragma once
// A topic's key in the topic index: its name plus the order keys the topic
// list sorts by and its last list row. A key made by the index is part of
// its entry (QzAssociation), which holds the rest.

#include "core/base/vstring.h"
#include "core/folder/topicwindowrecord.h"

#include <array>
#include <cstdint>
#include <filesystem>

namespace topicraft::folder {

class QzAssociation;

class VTopic : public VString {
public:
    // `entry` is the entry this key is part of (null for a key alone).
    VTopic(std::string_view name, QzAssociation* entry) : VString(name), m_inEntry(entry) {}
    VTopic(const VTopic&) = delete;
    VTopic& operator=(const VTopic&) = delete;

    using OrderKeys = std::array<std::uint16_t, TopicWindowRecord::kOrderKeyCount>;
    const OrderKeys& orderKeys() const { return m_orderKeys; }
    // Copied from the record whenever the topic is put into the topic list,
    // so the list's order cannot change under it while it stands there.
    void takeOrderKeys(const TopicWindowRecord& record);

    // The index entry this key belongs to: a list row reaches its topic's
    // value without a lookup.
    QzAssociation* entry() const;

    std::int32_t listOrdinal() const { return m_listOrdinal; }
    void setListOrdinal(std::int32_t row) { m_listOrdinal = row; }

    // A scratch file goes with its entry; a key alone has none.
    const std::filesystem::path* scratchFile() const;
    void setScratchFile(const std::filesystem::path& path);
    // Deletes the scratch file, if any, and forgets it.
    void clearScratchFile();

private:
    OrderKeys m_orderKeys{};
    bool m_inEntry;
    std::int32_t m_listOrdinal = -1;
};

} // namespace topicraft::folder
