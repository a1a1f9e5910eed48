#pragma once
// What the topic publisher finds around a topic's text, as events for a
// publisher: where a topic starts, what identifies it (title, keywords,
// context string, ...), the parts of its title, where its text starts and
// the lines of a generated contents topic. All texts are the author's, raw.

#include "core/helpgen/analysis/helptopictable.h"

#include <string>
#include <string_view>

namespace topicraft::helpgen {

struct THelpDef;

// Only what applies to this build and this topic is given.
struct TopicKeys {
    // What jumps to the topic show: its visible jump text, else its title.
    std::string_view title;
    bool titleIsKeyword = false;
    // The topic's own keywords, separated by semicolons; null when none apply.
    const std::string* keywords = nullptr;
    const std::string* macros = nullptr; // null when none
    std::string_view contextString;
    std::string_view browse; // empty: in no browse sequence
    std::string_view window; // empty: the default window
};

class ITopicFrameEvents {
public:
    virtual ~ITopicFrameEvents() = default;

    // `hidden`: the tags would leave the topic out, but it is written
    // without keywords.
    virtual void topicStart(const HelpTopicTable::Entry& entry, bool hidden) = 0;
    virtual void topicKeys(const TopicKeys& keys) = 0;

    // The title paragraph: titleStart(), then the author's replacement RTF
    // as text events; or the author's RTF before titles and titleAfterRtf()
    // (else titleLookStart()), titleText(), the author's RTF after titles
    // and, where the program's own look was opened or a window's end RTF
    // was written, titleLookEnd(); titleEnd() last.
    virtual void titleStart(bool nonScrolling) = 0;
    virtual void titleLookStart() = 0;
    virtual void titleAfterRtf() = 0;
    virtual void titleText(std::string_view title) = 0;
    virtual void titleLookEnd() = 0;
    virtual void titleEnd() = 0;

    // The topic's text follows (after a title when `titled`).
    virtual void textStart(bool titled) = 0;
    // One line of a generated contents topic: a jump to `def` (a popup for
    // a forced popup) in `window` (empty: its own).
    virtual void contentsEntry(const THelpDef& def, bool popup, std::string_view window) = 0;
};

} // namespace topicraft::helpgen
