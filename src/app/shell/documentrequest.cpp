/*
 * Interprets the text fields of a request by their prefixes, ignoring case.
 */
#include "app/shell/documentrequest.h"

#include "core/base/ansi.h"

namespace topicraft::app {

bool DocumentRequest::hasTextWindowHint() const {
    return ansi::startsWithNoCase(topic, kTextWindowHint);
}

// Everything behind the quote is returned, a closing quote included: `OPENTXTWIN"abc` gives abc.
// Without a quote right after the hint the result is empty.
std::string DocumentRequest::anchor() const {
    if (!hasTextWindowHint() || topic.size() <= kTextWindowHint.size() ||
        topic[kTextWindowHint.size()] != '"')
        return {};
    return topic.substr(kTextWindowHint.size() + 1);
}

bool DocumentRequest::isWebAddress(std::string_view text) {
    for (std::string_view scheme : {"http://", "ftp://", "https://", "mailto:"})
        if (ansi::startsWithNoCase(text, scheme))
            return true;
    return false;
}

} // namespace topicraft::app
