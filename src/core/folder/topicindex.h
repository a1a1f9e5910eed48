#pragma once
// A folder's topics by name, ignoring letter case: hashed, so every lookup is
// constant time whatever the number of topics. The index owns its entries;
// the topic list (rows in list order) refers to their keys.

#include "core/folder/qzassociation.h"
#include "core/folder/topiclistmodel.h"
#include "core/folder/topictable.h"

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace topicraft::folder {

class TopicIndex {
public:
    explicit TopicIndex(TopicListModel* list = nullptr) : m_list(list) {}
    ~TopicIndex();
    TopicIndex(const TopicIndex&) = delete;
    TopicIndex& operator=(const TopicIndex&) = delete;

    void setList(TopicListModel* list) { m_list = list; }
    TopicListModel* list() const { return m_list; }

    // Called after every add, remove and rename: the folder drops its
    // smart-build information and updates its status.
    void setChangeHandler(std::function<void()> handler) { m_changed = std::move(handler); }

    // The new entry, or null when the name is present. Out of memory passes
    // as std::bad_alloc to the operation that asked.
    QzAssociation* addTopic(std::string_view name, std::string_view workingCopy);
    // Deletes the entry (key and value); the caller removes its row first.
    void removeTopic(std::string_view name);
    // Absent old name: ok without change. New name present, or one that
    // cannot be stored (isStorableTopicName): refused.
    bool renameTopic(std::string_view oldName, std::string_view newName);

    QzAssociation* find(std::string_view name) const;
    // A hint that `name` is looked up or added next (see TopicTable::prefetch).
    void prefetch(std::string_view name) { m_entries.prefetch(name); }
    QzAssociation* atRow(int row) const;
    std::size_t count() const { return m_entries.size(); }
    // Room for `n` topics without rehashing (a hint; lack of memory is ignored).
    void reserve(std::size_t n);

    // Desktop flags by name (topic window record offset 30).
    void setDesktopBits(std::string_view name, std::uint16_t bits);
    void clearDesktopBits(std::string_view name, std::uint16_t bits);
    // Desktop flags 0, icon position -1, -1.
    void resetDesktop(std::string_view name);
    // Open windows without kept placement lose their rectangle, then every
    // topic's desktop is reset.
    void resetAllDesktops();

    // Copies the order keys of the topic in `row` from its record into its key.
    void takeOrderKeys(int row);

    // Topics in topic-list order whose names begin with `prefix` (ignoring
    // case; empty: all).
    std::vector<QzAssociation*> listTopics(std::string_view prefix = {}) const;
    // The same list, storing each key's row as its list ordinal first.
    std::vector<QzAssociation*> listAndNumberTopics(std::string_view prefix = {});
    // Topic-list order without the special topics.
    std::vector<QzAssociation*> listOrdinaryTopics() const;

    // Calls `f` with every entry, in no particular order, allocating nothing
    // (clean-up must work when memory is gone).
    template <class F> void forEach(F&& f) const { m_entries.forEach(std::forward<F>(f)); }

    // Deletes every key's scratch file.
    void clearScratchFiles();
    // Destroys every entry.
    void clear();

    // The entry owning this key.
    QzAssociation* entryOf(const VTopic* key) const;

private:
    void changed() const {
        if (m_changed)
            m_changed();
    }

    TopicTable m_entries;
    TopicListModel* m_list = nullptr;
    std::function<void()> m_changed;
};

} // namespace topicraft::folder
