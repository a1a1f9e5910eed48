#pragma once
// One help topic's record in the help topic table: what the attribute
// analysis learned about it and what the RTF writer, the INC file and the
// project file need. Texts are kept as the author wrote them; each writer
// escapes them for its own format. The field order is the order the smart
// build stores them in, so it must not change.

#include "core/helpgen/analysis/contextstring.h"
#include "core/helpgen/analysis/optionaltext.h"
#include "core/helpgen/analysis/raretext.h"
#include "core/helpgen/analysis/topictitle.h"

#include <cstdint>
#include <string>

namespace topicraft::helpgen {

struct THelpDef {
    static constexpr std::size_t kMaxContextString = 255;
    static constexpr std::size_t kMaxBrowse = 32;
    static constexpr std::size_t kMaxTag = 32;

    TopicTitle title;            // the topic name
    ContextString contextString; // upper case
    OptionalText keywords;       // separated by semicolons
    OptionalText macros;
    RareText browse; // empty when the topic is in no browse sequence
    bool topicNameIsNotAKeyword = false;
    bool skipMeansHide = false;
    bool useNonScrollingTitle = false;
    RareText skipIfTag;    // first word only
    RareText skipIfNotTag; // first word only
    OptionalText visibleJumpText;
    OptionalText jumpWin;
    OptionalText rtfBeforeTitle;
    OptionalText rtfAfterTitle;
    OptionalText rtfReplaceTitle;
    std::uint32_t contextNumber = 0;
    bool hasHelpTopic = false;
    bool noTopicTitleAtTop = false;
    bool forcedPopup = false;

    // What jumps to the topic show: the visible jump text, else the title.
    const std::string& jumpText() const { return visibleJumpText ? *visibleJumpText : title.str(); }

    bool operator==(const THelpDef&) const = default;
};

} // namespace topicraft::helpgen
