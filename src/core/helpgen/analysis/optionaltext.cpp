/*
 * Prints an optional text so that an empty one, shown as "", differs from an absent one.
 */
#include "core/helpgen/analysis/optionaltext.h"

#include <ostream>

namespace topicraft::helpgen {

std::ostream& operator<<(std::ostream& out, const OptionalText& text) {
    if (!text)
        return out << "(none)";
    return out << '"' << *text << '"';
}

} // namespace topicraft::helpgen
