#pragma once
// The menu bars and accelerator tables of resources/menus.txt, read once from
// the embedded text. Commands are named there and resolved to their ids here;
// the widgets are built from this tree by CommandActions. No Qt: the table's
// rules (names, duplicates, nesting) are checked the same everywhere.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace topicraft::app {

class CommandTable {
public:
    struct MenuNode {
        enum class Kind { Popup, Command, Separator };
        Kind kind = Kind::Command;
        int id = 0;        // command id; 0 for popups and plain separators
        std::string label; // UTF-8; the accelerator text follows kAcceleratorSeparator
        std::vector<MenuNode> children;
    };
    struct Accelerator {
        std::string key; // Qt portable key text, "Ctrl+Shift+F12"
        int id = 0;
    };

    // Between a menu label and the accelerator it shows ("\b" in the table).
    static constexpr char kAcceleratorSeparator = '\b';

    // Reads a table text; on failure `error` names the line and what is wrong.
    static std::optional<CommandTable> parse(std::string_view text, std::string* error);
    // The program's own table, parsed on first use.
    static const CommandTable& program();

    // A menu bar: its popups in order; empty when there is no such menu.
    const std::vector<MenuNode>& menu(std::string_view name) const;
    const std::vector<Accelerator>& accelerators(std::string_view name) const;
    std::optional<int> commandId(std::string_view name) const;
    std::string_view commandName(int id) const;
    // Every command the table defines, by id.
    const std::map<int, std::string>& commands() const { return m_names; }

    // "&New ZestFolder" of "&New ZestFolder\bCtrl+N".
    static std::string_view labelText(std::string_view label);
    // "Ctrl+N" of "&New ZestFolder\bCtrl+N"; empty without one.
    static std::string_view labelAccelerator(std::string_view label);

private:
    class Reader;
    std::map<int, std::string> m_names;
    std::map<std::string, int, std::less<>> m_ids;
    std::map<std::string, std::vector<MenuNode>, std::less<>> m_menus;
    std::map<std::string, std::vector<Accelerator>, std::less<>> m_accelerators;
};

} // namespace topicraft::app
