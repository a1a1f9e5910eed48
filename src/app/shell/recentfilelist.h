#pragma once
// The recently used files: at most 25, most recent first, kept in the
// preference file; the first 8 are shown at the end of the frame's first menu.

#include "core/settings/recentfile.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace topicraft::app {

class RecentFileList {
public:
    static constexpr int kMaxEntries = 25;
    static constexpr int kMenuEntries = 8;

    explicit RecentFileList(std::vector<settings::RecentFile> entries = {});

    // Puts `path` (absolute) at the top, dropping an older entry of it; a path
    // too long for the preference file's fields is not remembered.
    void add(const std::filesystem::path& path);
    const std::vector<settings::RecentFile>& entries() const { return m_entries; }
    // The file entry `index` opens: its long form when it has one.
    std::filesystem::path pathOf(size_t index) const;

    // The text of menu item `number` (1-based): " %d %s" with every '&' of
    // the name doubled and the leading blank turned into '&'.
    static std::string menuLabel(int number, std::string_view name);
    // The labels of the items shown in the menu, at most kMenuEntries.
    std::vector<std::string> menuLabels() const;

private:
    std::vector<settings::RecentFile> m_entries;
};

} // namespace topicraft::app
