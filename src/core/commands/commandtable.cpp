/*
 * Turns the line-oriented menu and accelerator text into lookup maps. parse() feeds each line to a
 * Reader, which writes straight into the table being built and keeps the open nesting between
 * calls. The first failing line ends the parse and the partial table is dropped, so a caller gets
 * a complete table or nothing. Names are resolved to ids at once, so a command must be declared
 * above the lines that use it. program() parses the built-in text on first use and shares the
 * result.
 */
#include "core/commands/commandtable.h"

#include "resources/menutables.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <set>

namespace topicraft::app {

namespace {

// Consumes what it returns: " item Open" yields "item" and leaves " Open" in `rest`. When only
// blanks remain, both the word and `rest` end up empty, which callers read as a missing word.
std::string_view nextWord(std::string_view& rest) {
    size_t start = rest.find_first_not_of(" \t\r");
    if (start == std::string_view::npos) {
        rest = {};
        return {};
    }
    rest.remove_prefix(start);
    size_t end = rest.find_first_of(" \t\r");
    std::string_view word = rest.substr(0, end);
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end);
    return word;
}

// A C string literal at the start of `rest` (after blanks); false when the
// text is not one.
bool readLiteral(std::string_view& rest, std::string& out) {
    // On success `rest` starts just behind the closing quote, so the caller can check what
    // follows. On failure `rest` is unchanged, but `out` may hold a partial text.
    size_t start = rest.find_first_not_of(" \t\r");
    if (start == std::string_view::npos || rest[start] != '"')
        return false;
    out.clear();
    for (size_t i = start + 1; i < rest.size(); ++i) {
        char c = rest[i];
        if (c == '"') {
            rest.remove_prefix(i + 1);
            return true;
        }
        if (c != '\\') {
            out += c;
            continue;
        }
        if (++i >= rest.size())
            return false;
        switch (rest[i]) {
        case 'b':
            out += '\b';
            break;
        case 't':
            out += '\t';
            break;
        case '\\':
            out += '\\';
            break;
        case '"':
            out += '"';
            break;
        // Takes exactly two hex digits, so "\x41B" reads as 'A' followed by 'B', whereas C would
        // go on to take the B as a digit too.
        case 'x': {
            if (i + 2 >= rest.size() || !std::isxdigit(static_cast<unsigned char>(rest[i + 1])) ||
                !std::isxdigit(static_cast<unsigned char>(rest[i + 2])))
                return false;
            out += static_cast<char>(
                std::strtol(std::string(rest.substr(i + 1, 2)).c_str(), nullptr, 16));
            // Skips the two digits; the loop's own increment then moves past them.
            i += 2;
            break;
        }
        default:
            return false;
        }
    }
    // The line ended before a closing quote.
    return false;
}

// Carriage returns count as blanks here and in nextWord, so lines ending in CR LF parse like the
// others.
bool onlyBlanks(std::string_view rest) {
    return rest.find_first_not_of(" \t\r") == std::string_view::npos;
}

} // namespace

// Holds the parse state from line to line. At most one table is open at a time: a non-empty
// m_stack means a menu, m_inAccelerators an accelerator table, and open() refuses to start one
// while either holds. It keeps a reference to the table, which must outlive it.
class CommandTable::Reader {
public:
    explicit Reader(CommandTable& table) : m_table(table) {}

    // The order of the checks matters. The words that declare commands or open and close tables
    // are tested first, so they work in every state and can't serve as accelerator keys. Inside an
    // accelerator table any other first word is a key, even "item" or "popup".
    bool line(int number, std::string_view text) {
        m_number = number;
        std::string_view rest = text;
        std::string_view word = nextWord(rest);
        if (word.empty() || word.front() == '#')
            return true;
        if (word == "command")
            return command(rest);
        if (word == "menu" || word == "accelerators")
            return open(word, rest);
        if (word == "end")
            return close(rest);
        if (m_inAccelerators)
            return accelerator(word, rest);
        if (m_stack.empty())
            return fail("text outside a menu or accelerator table");
        if (word == "popup")
            return popup(rest);
        if (word == "item")
            return item(rest);
        if (word == "separator")
            return separator(rest);
        return fail("unknown word '" + std::string(word) + "'");
    }

    // Must be called after the last line, since only then is a table left open known to be an
    // error. The message carries the number of the last line read.
    bool finish() {
        if (!m_stack.empty() || m_inAccelerators)
            return fail("'end' missing at the end of the table");
        return true;
    }

    std::string error;

private:
    // Returns false so that a caller can record the reason and give up in one statement.
    bool fail(const std::string& why) {
        error = "line " + std::to_string(m_number) + ": " + why;
        return false;
    }

    // Records the error itself; on an empty result callers only need to return false.
    std::optional<int> resolve(std::string_view name) {
        auto id = m_table.commandId(name);
        if (!id)
            fail("unknown command '" + std::string(name) + "'");
        return id;
    }

    bool command(std::string_view rest) {
        std::string_view idText = nextWord(rest);
        std::string name(nextWord(rest));
        int id = std::atoi(std::string(idText).c_str());
        // atoi gives 0 for text that isn't a number, so this test rejects that as well. Zero must
        // stay unused as an id because it marks menu nodes without a command.
        if (id <= 0 || name.empty() || !onlyBlanks(rest))
            return fail("expected 'command ID Name'");
        // Checking both maps keeps ids and names one to one, so commandId() and commandName() undo
        // each other.
        if (m_table.m_names.count(id) || m_table.m_ids.count(name))
            return fail("command defined twice");
        m_table.m_names[id] = name;
        m_table.m_ids[name] = id;
        return true;
    }

    bool open(std::string_view kind, std::string_view rest) {
        std::string name(nextWord(rest));
        if (name.empty() || !onlyBlanks(rest))
            return fail("a table needs one name");
        if (!m_stack.empty() || m_inAccelerators)
            return fail("a table inside another");
        if (kind == "menu") {
            if (m_table.m_menus.count(name))
                return fail("menu " + name + " defined twice");
            // The lookup creates the list. Elements of a std::map keep their address when others
            // are added, so the pointer holds until 'end'.
            m_stack.push_back(&m_table.m_menus[name]);
        } else {
            if (m_table.m_accelerators.count(name))
                return fail("accelerator table " + name + " defined twice");
            m_accelerators = &m_table.m_accelerators[name];
            // Keys must be unique within one table only; another table may use them again.
            m_keys.clear();
            m_inAccelerators = true;
        }
        return true;
    }

    bool close(std::string_view rest) {
        if (!onlyBlanks(rest))
            return fail("text after 'end'");
        if (m_inAccelerators) {
            m_inAccelerators = false;
            return true;
        }
        if (m_stack.empty())
            return fail("'end' without a table");
        // Drops only the pointer, since the nodes already sit in the tree. In a popup this returns
        // to the list around it; at the menu bar it closes the menu.
        m_stack.pop_back();
        return true;
    }

    bool accelerator(std::string_view key, std::string_view rest) {
        std::string_view name = nextWord(rest);
        if (name.empty() || !onlyBlanks(rest))
            return fail("expected 'Key Command'");
        auto id = resolve(name);
        if (!id)
            return false;
        // Keys are compared as written, without normalizing case or the order of modifiers.
        if (!m_keys.insert(std::string(key)).second)
            return fail("key " + std::string(key) + " given twice");
        m_accelerators->push_back({std::string(key), *id});
        return true;
    }

    bool popup(std::string_view rest) {
        MenuNode node;
        node.kind = MenuNode::Kind::Popup;
        if (!readLiteral(rest, node.label) || !onlyBlanks(rest))
            return fail("expected 'popup \"label\"'");
        // The node has to be in its parent's list before the address of its children is taken; a
        // pointer into the local `node` would dangle once this method returns.
        m_stack.back()->push_back(std::move(node));
        m_stack.push_back(&m_stack.back()->back().children);
        return true;
    }

    bool item(std::string_view rest) {
        // Depth 1 is the menu bar itself, and depth 2 or more is inside a popup. Popups alone may
        // stand on the bar.
        if (m_stack.size() < 2)
            return fail("a command directly on the menu bar");
        std::string_view name = nextWord(rest);
        MenuNode node;
        if (!readLiteral(rest, node.label) || !onlyBlanks(rest))
            return fail("expected 'item Name \"label\"'");
        return add(std::move(node), name);
    }

    bool separator(std::string_view rest) {
        if (m_stack.size() < 2)
            return fail("a separator directly on the menu bar");
        MenuNode node;
        node.kind = MenuNode::Kind::Separator;
        // The name is optional: with one, the separator carries that command's id, without one it
        // keeps id 0.
        std::string_view name = nextWord(rest);
        if (!onlyBlanks(rest))
            return fail("expected 'separator [Name]'");
        return add(std::move(node), name);
    }

    // Adds `node` to the innermost popup with the id of command `name`
    // (none for an empty name).
    bool add(MenuNode node, std::string_view name) {
        if (!name.empty()) {
            auto id = resolve(name);
            if (!id)
                return false;
            node.id = *id;
        }
        m_stack.back()->push_back(std::move(node));
        return true;
    }

    CommandTable& m_table;
    int m_number = 0;
    // The node lists being filled, the menu bar at the bottom. Pointers stay
    // valid: a list only grows while it is the innermost one.
    std::vector<std::vector<MenuNode>*> m_stack;
    bool m_inAccelerators = false;
    std::vector<Accelerator>* m_accelerators = nullptr;
    std::set<std::string> m_keys;
};

// `error` may be null when the caller needs no reason; it is written only on failure.
std::optional<CommandTable> CommandTable::parse(std::string_view text, std::string* error) {
    CommandTable table;
    Reader reader(table);
    int number = 0;
    while (!text.empty()) {
        size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // Removes the newline along with the line, so a final newline doesn't produce an extra
        // empty line. Blank lines are still counted, which keeps the numbers in messages true to
        // the text.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (!reader.line(++number, line)) {
            if (error)
                *error = reader.error;
            return std::nullopt;
        }
    }
    if (!reader.finish()) {
        if (error)
            *error = reader.error;
        return std::nullopt;
    }
    return table;
}

const CommandTable& CommandTable::program() {
    // A function-local static is initialized once even when several threads arrive together, and
    // the references handed out stay valid until the program exits.
    static const CommandTable table = [] {
        std::string error;
        auto parsed = parse(resources::kMenuTables, &error);
        if (!parsed) {
            // The table is compiled in and pinned by the tests; reaching this
            // means the build itself is broken.
            std::fprintf(stderr, "menus.txt: %s\n", error.c_str());
            std::abort();
        }
        return std::move(*parsed);
    }();
    return table;
}

// An unknown name gets a shared empty list, so the returned reference is valid either way. The
// map's transparent comparison finds a string_view without building a string.
const std::vector<CommandTable::MenuNode>& CommandTable::menu(std::string_view name) const {
    static const std::vector<MenuNode> kNone;
    auto it = m_menus.find(name);
    return it == m_menus.end() ? kNone : it->second;
}

const std::vector<CommandTable::Accelerator>&
CommandTable::accelerators(std::string_view name) const {
    static const std::vector<Accelerator> kNone;
    auto it = m_accelerators.find(name);
    return it == m_accelerators.end() ? kNone : it->second;
}

std::optional<int> CommandTable::commandId(std::string_view name) const {
    auto it = m_ids.find(name);
    if (it == m_ids.end())
        return std::nullopt;
    return it->second;
}

// The view points into the table's own string and must not outlive the table. An unknown id gives
// an empty view.
std::string_view CommandTable::commandName(int id) const {
    auto it = m_names.find(id);
    return it == m_names.end() ? std::string_view{} : std::string_view(it->second);
}

// Without a separator find() returns npos, and substr then keeps the whole label. The result
// points into the caller's text.
std::string_view CommandTable::labelText(std::string_view label) {
    return label.substr(0, label.find(kAcceleratorSeparator));
}

std::string_view CommandTable::labelAccelerator(std::string_view label) {
    size_t at = label.find(kAcceleratorSeparator);
    // Starts one past the separator, so the '\b' itself is never part of the result.
    return at == std::string_view::npos ? std::string_view{} : label.substr(at + 1);
}

} // namespace topicraft::app
