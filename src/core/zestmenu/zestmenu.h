#pragma once
// The program's one ZestMenu: which file it comes from (the current file,
// the INI key ZestMenuFile, or the default QXMENUR.QXN), the menu built from
// it and rebuilt when the file changes on disk, and the management commands
// 900 to 903. Items are pasted by the editor the menu was shown for.

#include "core/zestmenu/izestmenuhost.h"
#include "core/zestmenu/zestmenutree.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace topicraft::settings {
class ProgramSettings;
}

namespace topicraft::zestmenu {

struct ZestMenuError;

class ZestMenu {
public:
    static constexpr const char* kDefaultFileName = "QXMENUR.QXN";

    // `defaultFiles`: where the default file is looked for, in order (the
    // program's directory first, then the installed data).
    ZestMenu(const settings::ProgramSettings& settings,
             std::vector<std::filesystem::path> defaultFiles, IZestMenuHost& host);

    // The menu to show: built when there is none or its file changed since;
    // null when there is nothing to show (its message has been shown).
    const ZestMenuTree* prepare();

    enum class Outcome { NotMine, Done, ShowAgain };
    // 900 to 903. After a switch the menu is built again and wants to be
    // shown at the last place (ShowAgain).
    Outcome command(int id);
    // The content of item command `id` (904 + k), if it is one.
    const std::string* itemContent(int id) const;
    // The menu text of item command `id`.
    std::string itemText(int id) const;

    const std::filesystem::path& file() const { return m_file; }
    void reset();

private:
    bool locate();
    bool build();
    void report(const ZestMenuError& error);
    static const ZestMenuEntry* findItem(const std::vector<ZestMenuEntry>& entries, int item);

    const settings::ProgramSettings& m_settings;
    std::vector<std::filesystem::path> m_defaultFiles;
    IZestMenuHost& m_host;
    std::filesystem::path m_file;
    std::optional<std::filesystem::file_time_type> m_fileTime;
    std::optional<ZestMenuTree> m_tree;
};

} // namespace topicraft::zestmenu
