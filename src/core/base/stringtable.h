#pragma once
// The program's texts by number, generated from resources/strings.txt. The
// ids are the constants in core/base/messageids.h (topicraft::msg).

#include "core/base/messageids.h"

#include <optional>
#include <string_view>

namespace topicraft {

class StringTable {
public:
    struct Entry {
        int id;
        const char* text;
    };

    // The text with this number, or nothing when the table has none.
    static std::optional<std::string_view> find(int id);
    // The text with this number; "Can not obtain message..." when the table
    // has none, so a caller never holds an empty optional.
    static std::string_view text(int id);
    static unsigned count() { return kEntryCount; }
    static const Entry* begin() { return kEntries; }
    static const Entry* end() { return kEntries + kEntryCount; }

private:
    static const Entry kEntries[];
    static const unsigned kEntryCount;
};

} // namespace topicraft
