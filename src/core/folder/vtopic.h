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

class TopicIndex;
class TopicValue;

class VTopic : public VString {
public:
    explicit VTopic(std::string_view name) : VString(name) {}
    ~VTopic();
    VTopic(const VTopic&) = delete;
    VTopic& operator=(const VTopic&) = delete;

    using OrderKeys = std::array<std::uint16_t, TopicWindowRecord::kOrderKeyCount>;
    const OrderKeys& orderKeys() const { return m_orderKeys; }
    // Copied from the record whenever the topic is put into the topic list,
    // so the list's order cannot change under it while it stands there.
    void takeOrderKeys(const TopicWindowRecord& record);

    TopicIndex* owner() const { return m_owner; }
    TopicValue* value() const { return m_value; }
    void link(TopicIndex* owner, TopicValue* value) {
        m_owner = owner;
        m_value = value;
    }

    std::int32_t listOrdinal() const { return m_listOrdinal; }
    void setListOrdinal(std::int32_t row) { m_listOrdinal = row; }

    const std::filesystem::path* scratchFile() const { return m_scratchFile.get(); }
    void setScratchFile(const std::filesystem::path& path);
    // Deletes the scratch file, if any, and forgets it.
    void clearScratchFile();

private:
    OrderKeys m_orderKeys{};
    TopicIndex* m_owner = nullptr;
    TopicValue* m_value = nullptr;
    std::int32_t m_listOrdinal = -1;
    std::unique_ptr<std::filesystem::path> m_scratchFile;
};

} // namespace topicraft::folder
