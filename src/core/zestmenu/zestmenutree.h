#pragma once
// A built ZestMenu as plain data: the entries of each (sub)menu in order,
// where a new column starts, and which item pastes which text. The desktop
// program turns it into its popup; tests read it as it is.

#include <string>
#include <vector>

namespace topicraft::zestmenu {

struct ZestMenuEntry {
    enum class Kind {
        Item, // pastes items[item]; command id kFirstItemCommand + item
        Separator,
        Popup,      // a submenu of the user's
        Management, // the "&ZestMenu..." submenu (TOOLPOPUP)
        Editor,     // the "&Edit..." submenu (TOOLEDPOPUP), at the very top
    };
    Kind kind = Kind::Item;
    std::string text; // UTF-8: the topic name, or the submenu's text
    int item = -1;
    bool columnBreak = false; // the entry starts a new column
    std::vector<ZestMenuEntry> children;
};

struct ZestMenuTree {
    std::vector<ZestMenuEntry> top;
    std::vector<std::string> items; // the item topics' contents (ANSI), in menu order
};

inline constexpr int kSwitchFileCommand = 900;
inline constexpr int kEditCommand = 901;
inline constexpr int kDefaultCommand = 902;
inline constexpr int kHelpCommand = 903;
inline constexpr int kFirstItemCommand = 904;
inline constexpr int kHelpContext = 456;

} // namespace topicraft::zestmenu
