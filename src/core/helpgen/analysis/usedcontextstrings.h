#pragma once
// The context strings a help build has given out, for the uniqueness check.
// The strings are not copied: the set points at the records' own
// context strings, which stay in place while the ids are handed out (the
// help topic table is complete before the first one is set). A million
// topics would otherwise keep a second copy of every string in a node of
// its own.

#include "core/helpgen/analysis/contextstring.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace topicraft::helpgen {

class UsedContextStrings {
public:
    void clear();
    // Room for `count` strings without growing.
    void reserve(std::size_t count);
    bool contains(std::string_view text) const;
    // `kept` must stay where it is, unchanged, until clear().
    void insert(const ContextString& kept);
    // The same, false (and nothing kept) when the set has the text already.
    bool insertNew(const ContextString& kept);

private:
    std::size_t slotOf(std::string_view text) const;
    void rehash(std::size_t slots);

    std::vector<const ContextString*> m_slots; // open addressing, at most half full
    std::size_t m_count = 0;
};

} // namespace topicraft::helpgen
