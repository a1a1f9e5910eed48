#pragma once
// On paper a jump cannot be followed, so a printout shows what the reader
// would see: the jump's text in double quotes instead of the statement.

#include <string>
#include <string_view>

namespace topicraft::print {

// Every [~JUMP, [~REF, [~JUMPQXN, [~JUMPFILE and [~JUMPTXT statement of the
// line (keyword in any case, followed by a blank) becomes its argument text
// in double quotes; other statements and unclosed ones stay as they are.
std::string rewriteJumpsForPrint(std::string_view line);

} // namespace topicraft::print
