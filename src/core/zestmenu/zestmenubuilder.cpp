/*
 * Turns the topics of a ZestMenu file into a menu tree in one pass. run() checks the marker topic,
 * then hands the rest in order to apply(), which takes a name as a separator, the start or end of
 * a submenu, or an item. Open submenus form the stack m_levels, with the top menu at the bottom; a
 * finished submenu is moved into the level below it. makeRoom() decides on column breaks before an
 * entry is placed, and finish() adds the fixed entries to the top menu.
 */
#include "core/zestmenu/zestmenubuilder.h"

#include "core/base/ansi.h"
#include "core/base/messageservice.h"
#include "core/base/stringtable.h"

namespace topicraft::zestmenu {

namespace {

constexpr std::string_view kMarker = "%ZESTMENU%";
constexpr std::string_view kSeparator = "%SEP%";
constexpr std::string_view kStartPopup = "%STARTPOPUP%";
constexpr std::string_view kEndPopup = "%ENDPOPUP%";

// Counted in ANSI characters, shown as UTF-8.
std::string popupText(std::string_view description) {
    // The caller must rule out an empty description, as back() needs a character. "Fonts" becomes
    // "Fonts...", "Fonts." stays as it is, and a text over the limit is cut so that it has exactly
    // kMaxPopupText characters with its dots.
    std::string text(description);
    if (text.size() > kMaxPopupText)
        text = text.substr(0, kMaxPopupText - 3) + "...";
    else if (text.back() != '.')
        text += "...";
    return ansi::toUtf8(text);
}

// One open (sub)menu while the file is read.
struct Level {
    ZestMenuEntry entry;
    int columns = 1;
    int inColumn = 0; // items (not separators) in the current column
    bool top = false;
    // The top menu's first column has its own limit; the editor and management entries are put
    // there without being counted in inColumn.
    int capacity() const { return top && columns == 1 ? kItemsInFirstTopColumn : kItemsPerColumn; }
};

// Good for one run(), which moves the result out. It refers to the topics and the file name
// without copying them, so both must outlive it.
class Builder {
public:
    Builder(std::span<const ZestMenuTopic> topics, const std::string& fileName)
        : m_topics(topics), m_fileName(fileName) {}

    ZestMenuBuildResult run() {
        if (m_topics.empty() || !ansi::startsWithNoCase(m_topics.front().name, kMarker))
            return fail(msg::ZestMenuNotRecognized, {m_fileName, std::string(kMarker)}, -1);
        Level top;
        top.top = true;
        top.entry.kind = ZestMenuEntry::Kind::Popup;
        m_levels.push_back(std::move(top));
        for (std::size_t i = 1; i < m_topics.size(); ++i) {
            m_index = static_cast<int>(i);
            if (!apply(m_topics[i]))
                return std::move(m_result);
        }
        if (m_levels.size() > 1)
            return fail(msg::ZestMenuMismatch, {std::string(kStartPopup), std::string(kEndPopup)},
                        static_cast<int>(m_topics.size()) - 1);
        return finish();
    }

private:
    Level& current() { return m_levels.back(); }

    ZestMenuBuildResult fail(int id, std::vector<std::string> args, int topic) {
        m_result.tree.reset();
        m_result.error = ZestMenuError{id, std::move(args), topic};
        return std::move(m_result);
    }
    bool failHere(int id, std::vector<std::string> args) {
        fail(id, std::move(args), m_index);
        return false;
    }
    std::string nameUtf8(const ZestMenuTopic& t) const { return ansi::toUtf8(t.name); }

    static ZestMenuEntry management() {
        ZestMenuEntry e;
        e.kind = ZestMenuEntry::Kind::Management;
        e.text = StringTable::text(msg::ZestMenuPopupText);
        return e;
    }

    // Room in the current column for one more entry; a separator that has
    // none is dropped (false, no error), anything else starts a new column.
    bool makeRoom(ZestMenuEntry& entry, const ZestMenuTopic& topic, bool& dropped) {
        Level& level = current();
        const bool separator = entry.kind == ZestMenuEntry::Kind::Separator;
        // A false return stands for an error alone; a dropped separator returns true with dropped
        // set, so the caller must look at both.
        dropped = false;
        if (level.inColumn < level.capacity()) {
            // A separator is also dropped when the column already holds kItemsPerColumn - 1 items,
            // one short of a full ordinary column.
            if (separator && level.inColumn == kItemsPerColumn - 1)
                dropped = true;
            return true;
        }
        if (separator) {
            dropped = true;
            return true;
        }
        if (level.columns == kMaxColumns)
            return failHere(msg::ZestMenuTooManyItems, {nameUtf8(topic)});
        // The management entry closes the first column, so it has to be appended before the entry
        // that carries the break. The flag keeps finish() from adding a second one.
        if (level.top && level.columns == 1) {
            level.entry.children.push_back(management());
            m_managementPlaced = true;
        }
        ++level.columns;
        level.inColumn = 0;
        entry.columnBreak = true;
        return true;
    }

    bool add(ZestMenuEntry entry, const ZestMenuTopic& topic) {
        bool dropped = false;
        if (!makeRoom(entry, topic, dropped))
            return false;
        if (dropped)
            return true;
        Level& level = current();
        // Separators take no counted place, so the column limit applies to items and submenus.
        if (entry.kind != ZestMenuEntry::Kind::Separator)
            ++level.inColumn;
        level.entry.children.push_back(std::move(entry));
        return true;
    }

    bool apply(const ZestMenuTopic& topic) {
        const std::string& name = topic.name;
        if (name.starts_with("~~"))
            return true;
        if (ansi::startsWithNoCase(name, kSeparator)) {
            ZestMenuEntry e;
            e.kind = ZestMenuEntry::Kind::Separator;
            return add(std::move(e), topic);
        }
        if (ansi::startsWithNoCase(name, kStartPopup)) {
            const std::string_view description =
                ansi::trimBlanks(std::string_view(name).substr(kStartPopup.size()));
            if (description.empty())
                return failHere(msg::ZestMenuNoDescription, {std::string(kStartPopup)});
            // m_levels includes the top menu, so kMaxLevels counts it too.
            if (static_cast<int>(m_levels.size()) == kMaxLevels)
                return failHere(msg::ZestMenuTooManyLevels,
                                {std::to_string(kMaxLevels), nameUtf8(topic)});
            // The submenu takes its place in the enclosing column now, so
            // that a column break falls before it.
            ZestMenuEntry placeholder;
            placeholder.kind = ZestMenuEntry::Kind::Popup;
            bool dropped = false;
            if (!makeRoom(placeholder, topic, dropped))
                return false;
            // Must come before the push, after which current() is the new submenu.
            ++current().inColumn;
            Level sub;
            sub.entry = std::move(placeholder);
            sub.entry.text = popupText(description);
            m_levels.push_back(std::move(sub));
            return true;
        }
        if (ansi::startsWithNoCase(name, kEndPopup)) {
            if (m_levels.size() == 1 || current().entry.children.empty())
                return failHere(msg::ZestMenuMisplaced, {std::string(kEndPopup)});
            ZestMenuEntry done = std::move(current().entry);
            m_levels.pop_back();
            // Appended directly and not through add(), since its place was counted when the
            // submenu was opened.
            current().entry.children.push_back(std::move(done));
            return true;
        }
        // A later topic that starts with the marker passes this test and becomes an ordinary item.
        if (name.starts_with('%') && !ansi::startsWithNoCase(name, kMarker))
            return failHere(msg::ZestMenuUnknownStatement, {nameUtf8(topic)});
        ZestMenuEntry e;
        e.kind = ZestMenuEntry::Kind::Item;
        e.text = ansi::toUtf8(name);
        // The item's number is its index in m_items. The content is pushed after add() succeeds,
        // and a failure ends the run, so numbers and contents stay in step.
        e.item = static_cast<int>(m_items.size());
        if (!add(std::move(e), topic))
            return false;
        m_items.push_back(topic.content);
        return true;
    }

    ZestMenuBuildResult finish() {
        std::vector<ZestMenuEntry>& top = current().entry.children;
        // Not placed means that the top menu still has a single column. Items A and B then give
        // editor, separator, A, B, separator, management.
        if (!m_managementPlaced) {
            ZestMenuEntry separator;
            separator.kind = ZestMenuEntry::Kind::Separator;
            top.push_back(std::move(separator));
            top.push_back(management());
        }
        ZestMenuEntry editor;
        editor.kind = ZestMenuEntry::Kind::Editor;
        editor.text = StringTable::text(msg::ZestMenuEditText);
        ZestMenuEntry separator;
        separator.kind = ZestMenuEntry::Kind::Separator;
        top.insert(top.begin(), {std::move(editor), std::move(separator)});
        ZestMenuTree tree;
        tree.top = std::move(top);
        tree.items = std::move(m_items);
        m_result.tree = std::move(tree);
        return std::move(m_result);
    }

    std::span<const ZestMenuTopic> m_topics;
    const std::string& m_fileName;
    std::vector<Level> m_levels;
    std::vector<std::string> m_items;
    bool m_managementPlaced = false;
    int m_index = 0;
    ZestMenuBuildResult m_result;
};

} // namespace

ZestMenuBuildResult buildZestMenu(std::span<const ZestMenuTopic> topics,
                                  const std::string& fileName) {
    return Builder(topics, fileName).run();
}

} // namespace topicraft::zestmenu
