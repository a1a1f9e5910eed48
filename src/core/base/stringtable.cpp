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

} // namespace topicraft
