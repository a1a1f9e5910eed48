/*
 * Keeps a folder's topics findable by name and lists them in row order. Lookups by name go to the
 * entry table; those by row go through the attached list, whose keys lead back to their entries.
 * Without a list, row lookups give null and listings come back empty. Adding, removing and
 * renaming report through changed(), while the desktop and order key methods write to records or
 * keys without it.
 */
#include "core/folder/topicindex.h"

#include "core/base/ansi.h"
#include "core/folder/topicnames.h"

#include <new>

namespace topicraft::folder {

// Clearing also empties the attached list, so a list still set here must be alive when the index
// goes.
TopicIndex::~TopicIndex() {
    clear();
}

QzAssociation* TopicIndex::addTopic(std::string_view name, std::string_view workingCopy) {
    // One lookup: a name already present is found by the insert itself.
    QzAssociation* entry = m_entries.insert(name, workingCopy);
    if (!entry)
        return nullptr;
    changed();
    return entry;
}

void TopicIndex::reserve(std::size_t n) {
    try {
        m_entries.reserve(n);
    } catch (const std::bad_alloc&) {
        // Growing entry by entry still works.
    }
}

void TopicIndex::removeTopic(std::string_view name) {
    if (m_entries.remove(name))
        changed();
}

// True when the old name is not there, as nothing is left to rename. A new name that finds the
// same topic is no clash; one that finds another topic is refused before anything changes.
bool TopicIndex::renameTopic(std::string_view oldName, std::string_view newName) {
    QzAssociation* old = m_entries.find(oldName);
    if (!old)
        return true;
    if (!isStorableTopicName(newName))
        return false;
    QzAssociation* present = m_entries.find(newName);
    if (present && present != old)
        return false;
    m_entries.rename(oldName, newName);
    changed();
    return true;
}

QzAssociation* TopicIndex::find(std::string_view name) const {
    return m_entries.find(name);
}

QzAssociation* TopicIndex::entryOf(const VTopic* key) const {
    return key ? key->entry() : nullptr;
}

QzAssociation* TopicIndex::atRow(int row) const {
    if (!m_list || row < 0 || row >= m_list->count())
        return nullptr;
    return entryOf(m_list->at(row));
}

void TopicIndex::setDesktopBits(std::string_view name, std::uint16_t bits) {
    if (auto* e = find(name))
        e->value().record().setDesktopFlags(e->value().record().desktopFlags() | bits);
}

// The complement is computed as int, hence the cast back to 16 bits: flags 5 with bits 4 cleared
// leave 1.
void TopicIndex::clearDesktopBits(std::string_view name, std::uint16_t bits) {
    if (auto* e = find(name))
        e->value().record().setDesktopFlags(
            static_cast<std::uint16_t>(e->value().record().desktopFlags() & ~bits));
}

void TopicIndex::resetDesktop(std::string_view name) {
    if (auto* e = find(name)) {
        e->value().record().setDesktopFlags(0);
        e->value().record().setIconPosition(-1, -1);
    }
}

void TopicIndex::resetAllDesktops() {
    m_entries.forEach([](QzAssociation& e) {
        TopicWindowRecord& r = e.value().record();
        std::uint16_t f = r.desktopFlags();
        // Only a window marked open without KeepPlacement loses its rectangle. The test needs the
        // flags as they were, before they are zeroed below.
        if ((f & TopicWindowRecord::WindowOpen) && !(f & TopicWindowRecord::KeepPlacement))
            r.setRect(Rect16::notRecorded());
        r.setDesktopFlags(0);
        r.setIconPosition(-1, -1);
    });
}

// Copies from the record into the key; a row out of range changes nothing.
void TopicIndex::takeOrderKeys(int row) {
    if (QzAssociation* e = atRow(row))
        e->key().takeOrderKeys(e->value().record());
}

std::vector<QzAssociation*> TopicIndex::listTopics(std::string_view prefix) const {
    std::vector<QzAssociation*> out;
    if (!m_list)
        return out;
    // With no prefix every row matches, so the count is exact; with one, the number of matches is
    // not known yet.
    out.reserve(prefix.empty() ? static_cast<size_t>(m_list->count()) : 0);
    for (int row = 0; row < m_list->count(); ++row) {
        VTopic* key = m_list->at(row);
        if (prefix.empty() || ansi::startsWithNoCase(key->text(), prefix))
            out.push_back(key->entry());
    }
    return out;
}

std::vector<QzAssociation*> TopicIndex::listAndNumberTopics(std::string_view prefix) {
    std::vector<QzAssociation*> out;
    if (!m_list)
        return out;
    const int count = m_list->count();
    out.reserve(prefix.empty() ? static_cast<size_t>(count) : 0);
    // One pass: the keys lie in the order the topics were made, the rows
    // in list order, so each key is a trip to memory once they outgrow the
    // caches; the key some rows ahead is fetched while this one is numbered.
    constexpr int kAhead = 16;
    for (int row = 0; row < count; ++row) {
        // The check keeps the look-ahead inside the list: with 20 rows, rows 0 to 3 fetch 16 to 19
        // and the rest fetch nothing. The 1 asks for the key in order to write, since its ordinal
        // is set.
        if (row + kAhead < count)
            __builtin_prefetch(m_list->at(row + kAhead), 1);
        VTopic* key = m_list->at(row);
        // Set before the prefix test, so rows left out of the result are numbered too.
        key->setListOrdinal(row);
        if (prefix.empty() || ansi::startsWithNoCase(key->text(), prefix))
            out.push_back(key->entry());
    }
    return out;
}

std::vector<QzAssociation*> TopicIndex::listOrdinaryTopics() const {
    std::vector<QzAssociation*> out;
    for (QzAssociation* e : listTopics())
        if (!isSpecialTopicName(e->name()))
            out.push_back(e);
    return out;
}

void TopicIndex::clearScratchFiles() {
    m_entries.forEach([](QzAssociation& e) { e.key().clearScratchFile(); });
}

// The rows go first: their keys lead to entries, and none may stay reachable through the list once
// the table is emptied.
void TopicIndex::clear() {
    if (m_list)
        m_list->clear();
    m_entries.clear();
}

} // namespace topicraft::folder
