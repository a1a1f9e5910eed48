#pragma once
// The kinds of document window the frame holds; each brings its own menu bar
// and accelerator table.

namespace topicraft::app {

enum class ChildKind { None, FolderWindow, TopicEditor, TextEditor };

} // namespace topicraft::app
