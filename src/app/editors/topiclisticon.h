#pragma once
// Which note image a row of the topic list shows: link topics their own,
// other "~~" names none, every other topic one of four by whether an editor
// holds it and whether it opens at a stored place and size.

#include <string_view>

namespace topicraft::app {

enum class NoteIcon { None, Unopen, Open, Sized, OpenSized, Link };

// Link topics are core's rule (jumps::isLinkTopicName). `storedPlacement`: the folder opens topics
// at their last position and the topic's record holds a rectangle.
NoteIcon noteIconFor(std::string_view ansiName, bool editorOpen, bool storedPlacement);

// The resource name of the image (UNOPEN_NOTE, ...), empty for None.
std::string_view noteIconName(NoteIcon icon);

} // namespace topicraft::app
