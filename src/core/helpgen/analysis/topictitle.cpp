/*
 * Keeps a title as a string's address whose low bit marks ownership. assign, pointAt and move
 * assignment release the old string before taking the new value; release deletes only an owned
 * one, and str masks the bit off before reading.
 */
#include "core/helpgen/analysis/topictitle.h"

#include <ostream>

namespace topicraft::helpgen {

namespace {

const std::string& emptyTitle() {
    static const std::string empty;
    return empty;
}

} // namespace

static_assert(alignof(std::string) > 1, "the low bit of a string's address is free");

TopicTitle& TopicTitle::operator=(const TopicTitle& other) {
    if (this != &other)
        assign(other.str());
    return *this;
}

TopicTitle& TopicTitle::operator=(TopicTitle&& other) noexcept {
    if (this != &other) {
        release();
        // The ownership bit moves along with the address; clearing the source keeps two titles
        // from deleting one string.
        m_bits = other.m_bits;
        other.m_bits = 0;
    }
    return *this;
}

void TopicTitle::assign(std::string_view text) {
    // Made before the old string goes: `text` may lie in it.
    auto* owned = new std::string(text);
    release();
    m_bits = reinterpret_cast<std::uintptr_t>(owned) | kOwned;
}

void TopicTitle::pointAt(const std::string& kept) {
    // `kept` must not be this title's own string, which an owning title deletes here.
    release();
    m_bits = reinterpret_cast<std::uintptr_t>(&kept);
}

const std::string& TopicTitle::str() const {
    if (m_bits == 0)
        return emptyTitle();
    return *reinterpret_cast<const std::string*>(m_bits & ~kOwned);
}

void TopicTitle::release() {
    if (m_bits & kOwned)
        delete reinterpret_cast<std::string*>(m_bits & ~kOwned);
    m_bits = 0;
}

std::ostream& operator<<(std::ostream& out, const TopicTitle& title) {
    return out << '"' << title.str() << '"';
}

} // namespace topicraft::helpgen
