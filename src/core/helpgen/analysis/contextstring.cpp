/*
 * Stores a short text inside the object and a longer one in a heap block it owns, with the tag
 * byte telling the two apart. Copies go through assign and get their own storage, while moves take
 * over the block. No terminating zero is stored, so readers of data need the size as well.
 */
#include "core/helpgen/analysis/contextstring.h"

#include <cstring>
#include <ostream>
#include <utility>

namespace topicraft::helpgen {

static_assert(sizeof(ContextString) == 24);

ContextString::ContextString(ContextString&& other) noexcept {
    std::memcpy(m_bytes, other.m_bytes, sizeof m_bytes);
    // A tag of 0 makes the source an empty in-place text, so its destructor does not free the
    // block taken over.
    m_tag = std::exchange(other.m_tag, 0);
}

ContextString& ContextString::operator=(const ContextString& other) {
    if (this != &other)
        assign(other.view());
    return *this;
}

ContextString& ContextString::operator=(ContextString&& other) noexcept {
    if (this != &other) {
        release();
        std::memcpy(m_bytes, other.m_bytes, sizeof m_bytes);
        m_tag = std::exchange(other.m_tag, 0);
    }
    return *this;
}

char* ContextString::block() const {
    char* p = nullptr;
    // Copied out bytewise because a char array need not be aligned for a pointer.
    std::memcpy(&p, m_bytes, sizeof p);
    return p;
}

std::size_t ContextString::size() const {
    if (inPlace())
        return m_tag;
    std::uint32_t n = 0;
    std::memcpy(&n, m_bytes + sizeof(char*), sizeof n);
    return n;
}

const char* ContextString::data() const {
    return inPlace() ? m_bytes : block();
}

void ContextString::release() {
    if (!inPlace())
        delete[] block();
    m_tag = 0;
}

void ContextString::assign(std::string_view text) {
    if (text.size() <= kInPlace) {
        // `text` may lie in this very block: copy before freeing.
        char copy[kInPlace];
        // An empty view may have a null pointer, which memcpy must not be given.
        if (!text.empty())
            std::memcpy(copy, text.data(), text.size());
        release();
        if (!text.empty())
            std::memcpy(m_bytes, copy, text.size());
        m_tag = static_cast<unsigned char>(text.size());
        return;
    }
    // Allocated and filled before the release: the text may lie in the old block, and if new
    // throws, the old text stays.
    char* fresh = new char[text.size()];
    std::memcpy(fresh, text.data(), text.size());
    release();
    const auto n = static_cast<std::uint32_t>(text.size());
    std::memcpy(m_bytes, &fresh, sizeof fresh);
    std::memcpy(m_bytes + sizeof fresh, &n, sizeof n);
    m_tag = kElsewhere;
}

std::ostream& operator<<(std::ostream& out, const ContextString& text) {
    return out << '"' << text.view() << '"';
}

} // namespace topicraft::helpgen
