#pragma once
// One entry of the topic index: a topic key and its value, owned together.

#include "core/folder/topicvalue.h"
#include "core/folder/vtopic.h"

#include <memory>

namespace topicraft::folder {

class QzAssociation {
public:
    QzAssociation(std::unique_ptr<VTopic> key, std::unique_ptr<TopicValue> value)
        : m_key(std::move(key)), m_value(std::move(value)) {}

    VTopic& key() const { return *m_key; }
    TopicValue& value() const { return *m_value; }
    const std::string& name() const { return m_key->text(); }

private:
    std::unique_ptr<VTopic> m_key;
    std::unique_ptr<TopicValue> m_value;
};

} // namespace topicraft::folder
