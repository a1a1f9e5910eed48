#pragma once
// A window that takes topics dragged from a topic list: another folder's
// list (copy, move or links) or a topic editor (jump statements). The drag
// finds the nearest such window at or above the widget under the pointer,
// so a drop on an editor's text area reaches the editor.

namespace topicraft::app {

class TopicListView;

struct TopicDrop {
    // The list the topics come from; its selected rows are the topics.
    TopicListView* source = nullptr;
    // Shift was held at the drop.
    bool move = false;
    // Ctrl was held at the drop.
    bool link = false;
};

class ITopicDropTarget {
public:
    virtual ~ITopicDropTarget() = default;
    virtual void topicsDropped(const TopicDrop& drop) = 0;
};

} // namespace topicraft::app
