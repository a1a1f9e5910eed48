#pragma once
// One entry of the topic index: a topic key and its value, owned together and
// made in one allocation (a folder may hold a million of them). The common
// entry carries only what every topic has; a working copy's name and a
// scratch file live apart (EntryExtras) for the few topics that have them.

#include "core/folder/topicvalue.h"
#include "core/folder/vtopic.h"

#include <string_view>

namespace topicraft::folder {

// The key and the value are bases rather than members so that the key
// finds its entry from its own address, without a pointer of its own.
class QzAssociation : private VTopic, private TopicValue {
public:
    QzAssociation(std::string_view name, std::string_view workingCopy)
        : VTopic(name, this), TopicValue(workingCopy) {}
    QzAssociation(const QzAssociation&) = delete;
    QzAssociation& operator=(const QzAssociation&) = delete;

    VTopic& key() { return *this; }
    const VTopic& key() const { return *this; }
    TopicValue& value() { return *this; }
    const TopicValue& value() const { return *this; }
    const std::string& name() const { return VTopic::text(); }

private:
    friend class VTopic;
};

} // namespace topicraft::folder
