/*
 * Prints a RareText in quotes, so an empty view still shows.
 */
#include "core/helpgen/analysis/raretext.h"

#include <ostream>

namespace topicraft::helpgen {

std::ostream& operator<<(std::ostream& out, const RareText& text) {
    return out << '"' << text.view() << '"';
}

} // namespace topicraft::helpgen
