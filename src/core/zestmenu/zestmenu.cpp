/*
 * Supplies the menu tree on request and carries out the management commands. prepare() is the way
 * in: it discards the tree if the file's time has changed, and if there is none it lets locate()
 * settle m_file and build() read that file into m_tree. The commands that change the file alter
 * m_file or the stored setting first and then go through prepare() again. Item lookups work on the
 * tree last built, and pointers given out end with that tree.
 */
#include "core/zestmenu/zestmenu.h"

#include "core/base/messageservice.h"
#include "core/settings/programsettings.h"
#include "core/settings/settingscatalogue.h"
#include "core/zestmenu/zestmenufile.h"

#include <system_error>

namespace topicraft::zestmenu {

namespace {

// With the error_code overload, a path that cannot be examined counts as no file instead of
// throwing.
bool isFile(const std::filesystem::path& p) {
    std::error_code ec;
    return !p.empty() && std::filesystem::is_regular_file(p, ec);
}

std::optional<std::filesystem::file_time_type> timeOf(const std::filesystem::path& p) {
    std::error_code ec;
    const auto t = std::filesystem::last_write_time(p, ec);
    if (ec)
        return std::nullopt;
    return t;
}

// The errors after which the file is opened to be put right.
bool opensForCorrection(int id) {
    switch (id) {
    case msg::ZestMenuTooManyItems:
    case msg::ZestMenuTooManyLevels:
    case msg::ZestMenuNoDescription:
    case msg::ZestMenuMisplaced:
    case msg::ZestMenuMismatch:
    case msg::ZestMenuUnknownStatement:
        return true;
    default:
        return false;
    }
}

} // namespace

ZestMenu::ZestMenu(const settings::ProgramSettings& settings,
                   std::vector<std::filesystem::path> defaultFiles, IZestMenuHost& host)
    : m_settings(settings), m_defaultFiles(std::move(defaultFiles)), m_host(host) {}

void ZestMenu::reset() {
    m_file.clear();
    m_fileTime.reset();
    m_tree.reset();
}

bool ZestMenu::locate() {
    if (isFile(m_file))
        return true;
    const std::string stored = m_settings.readPath(settings::kZestMenuFile);
    // A stored value equal to the catalogue default counts as no choice, so the search goes on to
    // m_defaultFiles.
    if (stored != settings::kZestMenuFile.defaultValue && isFile(stored)) {
        m_file = stored;
        return true;
    }
    m_settings.removeKey(settings::kZestMenuFile.section, settings::kZestMenuFile.key);
    for (const std::filesystem::path& candidate : m_defaultFiles)
        if (isFile(candidate)) {
            m_file = candidate;
            return true;
        }
    const std::filesystem::path shown =
        m_defaultFiles.empty() ? std::filesystem::path(kDefaultFileName) : m_defaultFiles.front();
    messages().error(msg::ZestMenuFallbackFailed, shown.string());
    reset();
    return false;
}

void ZestMenu::report(const ZestMenuError& error) {
    switch (error.args.size()) {
    case 0:
        messages().error(error.id);
        break;
    case 1:
        messages().error(error.id, error.args[0]);
        break;
    default:
        messages().error(error.id, error.args[0], error.args[1]);
        break;
    }
    if (opensForCorrection(error.id))
        m_host.openForCorrection(m_file, error.topic);
}

bool ZestMenu::build() {
    m_tree.reset();
    // Taken before the file is read, so that a change made during the read shows as a different
    // time at the next prepare() and causes a rebuild.
    m_fileTime = timeOf(m_file);
    if (m_host.openForEditing(m_file)) {
        messages().error(msg::ZestMenuInUse, m_file.string());
        // Only the management submenu: the user can switch files from it.
        ZestMenuTree tree;
        ZestMenuEntry management;
        management.kind = ZestMenuEntry::Kind::Management;
        management.text = StringTable::text(msg::ZestMenuPopupText);
        tree.top.push_back(std::move(management));
        m_tree = std::move(tree);
        return true;
    }
    const ZestMenuFileRead read = readZestMenuFile(m_file);
    if (read.error) {
        report(*read.error);
        return false;
    }
    ZestMenuBuildResult built = buildZestMenu(read.topics, m_file.string());
    if (built.error) {
        report(*built.error);
        return false;
    }
    m_tree = std::move(built.tree);
    // Stored after a successful build, so a file that fails to read or build does not become the
    // remembered choice.
    m_settings.writeString(settings::kZestMenuFile.section, settings::kZestMenuFile.key,
                           m_file.string());
    return true;
}

const ZestMenuTree* ZestMenu::prepare() {
    // An unreadable time gives nullopt, which differs from a recorded time, so a deleted file also
    // discards the tree and locate() then looks for another.
    if (m_tree && timeOf(m_file) != m_fileTime)
        m_tree.reset();
    if (!m_tree && (!locate() || !build()))
        return nullptr;
    return &*m_tree;
}

ZestMenu::Outcome ZestMenu::command(int id) {
    switch (id) {
    case kSwitchFileCommand: {
        const std::optional<std::filesystem::path> chosen =
            m_host.chooseFile(m_settings.directory());
        if (!chosen || !isFile(*chosen))
            return Outcome::Done;
        m_file = *chosen;
        // prepare() compares times, not paths, so without this the old tree would stay if both
        // files had the same time.
        m_tree.reset();
        return prepare() ? Outcome::ShowAgain : Outcome::Done;
    }
    case kEditCommand:
        if (!m_file.empty())
            m_host.openForCorrection(m_file, -1);
        return Outcome::Done;
    case kDefaultCommand:
        // Both m_file and the key must go, since locate() tries them before the default files.
        reset();
        m_settings.removeKey(settings::kZestMenuFile.section, settings::kZestMenuFile.key);
        return prepare() ? Outcome::ShowAgain : Outcome::Done;
    case kHelpCommand:
        m_host.showHelp(kHelpContext);
        return Outcome::Done;
    default:
        // A valid item id yields Done without further action here; its content is fetched through
        // itemContent().
        return itemContent(id) ? Outcome::Done : Outcome::NotMine;
    }
}

const std::string* ZestMenu::itemContent(int id) const {
    const int item = id - kFirstItemCommand;
    // With items from 904 on, id 903 gives -1 and is refused, while id 906 gives items[2] if the
    // menu has that many.
    if (!m_tree || item < 0 || item >= static_cast<int>(m_tree->items.size()))
        return nullptr;
    return &m_tree->items[static_cast<std::size_t>(item)];
}

const ZestMenuEntry* ZestMenu::findItem(const std::vector<ZestMenuEntry>& entries, int item) {
    for (const ZestMenuEntry& e : entries) {
        // The builder sets the number on Item entries alone, so the kind is tested too. Submenus
        // are searched depth first.
        if (e.kind == ZestMenuEntry::Kind::Item && e.item == item)
            return &e;
        if (const ZestMenuEntry* inner = findItem(e.children, item))
            return inner;
    }
    return nullptr;
}

std::string ZestMenu::itemText(int id) const {
    if (!m_tree)
        return {};
    const ZestMenuEntry* e = findItem(m_tree->top, id - kFirstItemCommand);
    return e ? e->text : std::string();
}

} // namespace topicraft::zestmenu
