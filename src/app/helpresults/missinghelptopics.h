#pragma once
// Show Topics with No HelpTopic Definitions: after the dialog RTFPRINT in
// its explaining mode, the first phase of a help build (a smart reload when
// the last smart build allows it) and then the list's selection is exactly
// the ordinary topics that no HelpTopic statement describes.

#include "app/helpresults/helpcommandcontext.h"

#include <optional>

namespace topicraft::app {

// How many topics were selected (after the message that says so); nothing
// when the dialog was cancelled or the analysis failed.
std::optional<int> selectTopicsWithoutHelpTopic(const HelpCommandContext& context);

} // namespace topicraft::app
