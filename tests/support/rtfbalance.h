#pragma once
// The shape every RTF document we write must have: groups open and close in
// order outside escapes, and the document ends at the brace that closes its
// first group. Shared by the tests and the fuzz target.

#include <cstddef>
#include <string_view>

namespace topicraft::testing {

// Where the shape breaks, or npos for a well-formed document.
inline std::size_t rtfBalanceFault(std::string_view rtf) {
    int depth = 0;
    for (std::size_t i = 0; i < rtf.size(); ++i) {
        if (rtf[i] == '\\') {
            ++i;
            continue;
        }
        if (rtf[i] == '{')
            ++depth;
        else if (rtf[i] == '}' && --depth == 0 && i + 1 != rtf.size())
            return i; // the document closes early
        if (depth < 0)
            return i;
    }
    return depth == 0 ? std::string_view::npos : rtf.size();
}

} // namespace topicraft::testing
