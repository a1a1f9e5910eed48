/*
 * Wraps the 128-bit XXH3 hash, in one call for a single text or step by step for a sequence of
 * parts. The builder owns a heap state that its constructor resets, its part methods feed and its
 * destructor frees; the order of the parts counts.
 */
#include "core/helpgen/smart/contentdigest.h"

#include <new>
#include <xxhash.h>

namespace topicraft::helpgen {

namespace {

XXH3_state_t* state(void* p) {
    return static_cast<XXH3_state_t*>(p);
}

} // namespace

Digest Digest::of(std::string_view bytes) {
    const XXH128_hash_t h = XXH3_128bits(bytes.data(), bytes.size());
    return {h.low64, h.high64};
}

std::string Digest::hex() const {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out(32, '0');
    // The high half fills digits 0 to 15 and the low half 16 to 31, so low 1 and high 0 give 31
    // zeros and a 1.
    for (int i = 0; i < 16; ++i) {
        out[15 - i] = kDigits[(high >> (4 * i)) & 0xF];
        out[31 - i] = kDigits[(low >> (4 * i)) & 0xF];
    }
    return out;
}

DigestBuilder::DigestBuilder() : m_state(XXH3_createState()) {
    if (!m_state)
        throw std::bad_alloc();
    XXH3_128bits_reset(state(m_state));
}

DigestBuilder::~DigestBuilder() {
    XXH3_freeState(state(m_state));
}

DigestBuilder& DigestBuilder::raw(std::string_view bytes) {
    XXH3_128bits_update(state(m_state), bytes.data(), bytes.size());
    return *this;
}

DigestBuilder& DigestBuilder::number(std::uint64_t n) {
    // Lowest byte first whatever the machine's own order: 258 is fed as 2, 1 and six zeros.
    unsigned char b[8];
    for (int i = 0; i < 8; ++i)
        b[i] = static_cast<unsigned char>(n >> (8 * i));
    XXH3_128bits_update(state(m_state), b, sizeof b);
    return *this;
}

DigestBuilder& DigestBuilder::text(std::string_view bytes) {
    number(bytes.size());
    return raw(bytes);
}

DigestBuilder& DigestBuilder::digest(const Digest& d) {
    return number(d.low).number(d.high);
}

Digest DigestBuilder::finish() const {
    const XXH128_hash_t h = XXH3_128bits_digest(state(m_state));
    return {h.low64, h.high64};
}

} // namespace topicraft::helpgen
