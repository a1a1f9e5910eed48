#pragma once
// What the topic list asks of the window that holds it, so that the list
// needs neither the folder window nor the editor class.

namespace topicraft::folder {
class QzAssociation;
}

namespace topicraft::app {

class ITopicListContext {
public:
    virtual ~ITopicListContext() = default;
    // An editor is open on the topic (its note shows it).
    virtual bool editorOpen(const folder::QzAssociation& /*topic*/) const { return false; }
    // The folder opens topics at their last customized position, so a
    // stored rectangle counts.
    virtual bool opensAtLastPosition() const { return false; }
    // Reordering by a drop asks no question (the general option).
    virtual bool noConfirmReorder() const { return false; }
};

} // namespace topicraft::app
