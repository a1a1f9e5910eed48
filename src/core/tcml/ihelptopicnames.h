#pragma once
// What the HelpTopic locator needs to know about the folder it searches.

#include <string_view>

namespace topicraft::tcml {

class IHelpTopicNames {
public:
    virtual ~IHelpTopicNames() = default;
    // True for the name (any case) of a topic of the folder that is not special.
    virtual bool isHelpTopicName(std::string_view name) const = 0;
};

} // namespace topicraft::tcml
