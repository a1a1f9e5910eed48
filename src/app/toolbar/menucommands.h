#pragma once
// The commands a menu bar holds and their labels, gathered once from the
// command table whenever the frame switches menu bars. The tool bar asks it
// whether a button's command is on the menu and what its item says.

#include "core/commands/commandtable.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace topicraft::app {

class MenuCommands {
public:
    MenuCommands() = default;
    explicit MenuCommands(const std::vector<CommandTable::MenuNode>& bar);

    bool contains(int id) const { return m_labels.count(id) != 0; }
    // The item's label as the menu shows it, the accelerator after a tab;
    // empty when the menu has no such item.
    std::string menuText(int id) const;
    // A label as it reads on screen: each `&` that marks the access key
    // goes, a doubled one stands for itself.
    static std::string withoutAccessKeys(std::string_view label);

private:
    void add(const std::vector<CommandTable::MenuNode>& nodes);

    // First item of each command, in menu order: labels of one command agree.
    std::map<int, std::string> m_labels;
};

} // namespace topicraft::app
