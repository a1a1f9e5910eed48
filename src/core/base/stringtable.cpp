/*
 * Looks texts up by binary search, so the entries must stay sorted by ascending id. An unknown id
 * yields the MessageUnavailable text, or a literal if that is absent too, chosen once.
 */
#include "core/base/stringtable.h"

#include <algorithm>

namespace topicraft {

std::optional<std::string_view> StringTable::find(int id) {
    const Entry* e =
        std::lower_bound(begin(), end(), id, [](const Entry& x, int key) { return x.id < key; });
    if (e == end() || e->id != id)
        return std::nullopt;
    return std::string_view(e->text);
}

std::string_view StringTable::text(int id) {
    if (auto t = find(id))
        return *t;
    static const std::string_view fallback = [] {
        auto t = find(msg::MessageUnavailable);
        return t ? *t : std::string_view("Can not obtain message.");
    }();
    return fallback;
}

} // namespace topicraft
