/*
 * Flattens a menu tree into a map from command id to label and answers lookups from that map.
 * Labels stay stored in the table's form and are adapted to the screen on request.
 */
#include "app/toolbar/menucommands.h"

namespace topicraft::app {

MenuCommands::MenuCommands(const std::vector<CommandTable::MenuNode>& bar) {
    add(bar);
}

// Popups are walked depth first and add no entry themselves; emplace keeps the first label when a
// command id repeats.
void MenuCommands::add(const std::vector<CommandTable::MenuNode>& nodes) {
    for (const auto& node : nodes) {
        if (node.kind == CommandTable::MenuNode::Kind::Popup)
            add(node.children);
        else if (node.kind == CommandTable::MenuNode::Kind::Command)
            m_labels.emplace(node.id, node.label);
    }
}

std::string MenuCommands::menuText(int id) const {
    auto it = m_labels.find(id);
    if (it == m_labels.end())
        return {};
    // The menu shows the accelerator after a tab; so does the status line.
    std::string text = it->second;
    const size_t at = text.find(CommandTable::kAcceleratorSeparator);
    if (at != std::string::npos)
        text[at] = '\t';
    return text;
}

// "&Save && E&xit" becomes "Save & Exit"; a lone & at the very end is dropped.
std::string MenuCommands::withoutAccessKeys(std::string_view label) {
    std::string text;
    text.reserve(label.size());
    for (size_t i = 0; i < label.size(); ++i) {
        if (label[i] == '&' && i + 1 < label.size())
            ++i;
        else if (label[i] == '&')
            continue;
        text += label[i];
    }
    return text;
}

} // namespace topicraft::app
