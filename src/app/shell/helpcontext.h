#pragma once
// Which context of the program's help F1 on a highlighted menu item opens.

#include "app/editors/childkind.h"

#include <string_view>

namespace topicraft::app {

class HelpContext {
public:
    static constexpr int kRecentFiles = 384;
    static constexpr int kNumberedItem = 385;
    static constexpr int kQuickStart = 504;
    static constexpr int kWebSite = 503;
    static constexpr int kIntroduction = 258;
    static constexpr int kLatestFeatures = 5237;
    static constexpr int kCommand238 = 394;
    // The page on using the help window, which F1 on its menu item also shows.
    static constexpr int kHowToUseHelp = 5231;

    // `label` is the item's text as in the menu table; `active` the kind of
    // the active document window.
    static int forMenuItem(int commandId, std::string_view label, ChildKind active);
};

} // namespace topicraft::app
