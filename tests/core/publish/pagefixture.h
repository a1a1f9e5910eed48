#pragma once
// Pages of the RTF writer's fixture folder: topics are added there, the
// RTF macros are loaded, and one topic is rendered as a page.

#include "core/publish/topicpage.h"
#include "rtffixture.h"

#include <string>
#include <string_view>

namespace topicraft::testing {

class PageFixture : public RtfFixture {
public:
    // False when the macros did not load or the topic failed.
    bool render(std::string_view topic, publish::TopicPage& page);
    // The page body after the title heading; empty when rendering failed.
    std::string body(std::string_view topic);
};

// True when the fragment, wrapped in a minimal page, passes `tidy -q -e`
// without errors or warnings; `report` holds what tidy said. True when tidy
// is not installed.
bool tidyAccepts(const std::string& fragment, std::string& report);

} // namespace topicraft::testing
