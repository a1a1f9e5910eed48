#pragma once
// One entry of the topic index: a topic key and its value, owned together and
// made in one allocation (a folder may hold a hundred thousand of them).

#include "core/folder/topicvalue.h"
#include "core/folder/vtopic.h"

#include <string_view>

namespace topicraft::folder {

class QzAssociation {
public:
    QzAssociation(std::string_view name, std::string_view workingCopy)
        : m_key(name, this), m_value(workingCopy) {}
    QzAssociation(const QzAssociation&) = delete;
    QzAssociation& operator=(const QzAssociation&) = delete;

    VTopic& key() { return m_key; }
    const VTopic& key() const { return m_key; }
    TopicValue& value() { return m_value; }
    const TopicValue& value() const { return m_value; }
    const std::string& name() const { return m_key.text(); }

private:
    VTopic m_key;
    TopicValue m_value;
};

} // namespace topicraft::folder
