/*
 * Turns a topic's name and two flags into an image choice, and that choice into a resource name;
 * the name is tested first, so the flags count just for ordinary topics.
 */
#include "app/editors/topiclisticon.h"

#include "core/jumps/jumptext.h"

namespace topicraft::app {

NoteIcon noteIconFor(std::string_view ansiName, bool editorOpen, bool storedPlacement) {
    if (jumps::isLinkTopicName(ansiName))
        return NoteIcon::Link;
    // Must stay behind the link test, or a link name beginning with "~~" would lose its image.
    if (ansiName.starts_with("~~"))
        return NoteIcon::None;
    if (editorOpen)
        return storedPlacement ? NoteIcon::OpenSized : NoteIcon::Open;
    return storedPlacement ? NoteIcon::Sized : NoteIcon::Unopen;
}

std::string_view noteIconName(NoteIcon icon) {
    switch (icon) {
    case NoteIcon::Unopen:
        return "UNOPEN_NOTE";
    case NoteIcon::Open:
        return "OPEN_NOTE";
    case NoteIcon::Sized:
        return "SIZED_NOTE";
    case NoteIcon::OpenSized:
        return "OPENSIZED_NOTE";
    case NoteIcon::Link:
        return "LINK_NOTE";
    case NoteIcon::None:
        break;
    }
    return {};
}

} // namespace topicraft::app
