#pragma once
// Names that the user types or that an import reads become topic names here,
// before they reach the index: trimmed, cut to what a folder file stores, and
// HPJ section topics brought to their two-word form. Duplicate names of an
// import become numbered continuations of the first.

#include <string>
#include <string_view>

namespace topicraft::settings {
class ProgramSettings;
}

namespace topicraft::folder {

class QzAssociation;
class TopicIndex;

// Blanks, tabs, CR and LF trimmed and the name cut to 255 characters. A name
// beginning with "~HpjReplaceSection" or "~HpjAddToSection" keeps its first
// two words, one blank between, or gets "put-hpj-section-name-here!" as its
// second. The first special name (other than a "~~" name) of a run shows
// warning 171, unless the settings remember it was shown before (below).
// Empty when nothing is left.
std::string normalizeTopicName(std::string_view name);

// The next special name warns again, as in a new run of the program.
void forgetSpecialNameWarning();
// Remembers in `settings` that warning 171 was shown (the flag
// SpecialTopicNamesShown), so that it comes once per user rather than once
// per run; null: once per run only. The program sets it at its start.
void rememberSpecialNameWarningIn(const settings::ProgramSettings* settings);

// `name` cut to 241 characters with " (Part %.3d.00)" of `number` after it.
std::string continuationName(std::string_view name, int number);
// The continuation name with the lowest free number from 2 to 999; empty
// when every one is taken.
std::string firstFreeContinuationName(const TopicIndex& index, std::string_view name);
// The existing continuation with the highest number, or null.
QzAssociation* lastContinuation(const TopicIndex& index, std::string_view name);

} // namespace topicraft::folder
