#include "app/shell/recentfilelist.h"

#include "core/base/textformat.h"

#include <algorithm>

namespace topicraft::app {

namespace {

constexpr size_t kMaxLabel = settings::RecentFile::kLabelSize - 1;

// The whole path when it fits the label; otherwise its file name behind
// ".../", so that the menu still tells one folder from another.
std::string labelFor(const std::filesystem::path& path) {
    std::string full = path.string();
    if (full.size() <= kMaxLabel)
        return full;
    std::string shortened = ".../" + path.filename().string();
    if (shortened.size() > kMaxLabel)
        shortened.resize(kMaxLabel);
    return shortened;
}

} // namespace

RecentFileList::RecentFileList(std::vector<settings::RecentFile> entries)
    : m_entries(std::move(entries)) {
    if (m_entries.size() > kMaxEntries)
        m_entries.resize(kMaxEntries);
}

void RecentFileList::add(const std::filesystem::path& path) {
    settings::RecentFile entry;
    const std::string full = path.string();
    // The short field holds the path only when it fits whole; the long form
    // is always kept, and it is the one that is opened.
    if (full.size() < settings::RecentFile::kPathSize)
        entry.path = full;
    entry.secondPath = full;
    entry.label = labelFor(path);
    if (!entry.fits())
        return;
    std::erase_if(m_entries, [&](const settings::RecentFile& e) {
        return e.secondPath == full || (e.secondPath.empty() && e.path == full);
    });
    m_entries.insert(m_entries.begin(), std::move(entry));
    if (m_entries.size() > kMaxEntries)
        m_entries.resize(kMaxEntries);
}

std::filesystem::path RecentFileList::pathOf(size_t index) const {
    if (index >= m_entries.size())
        return {};
    const auto& e = m_entries[index];
    return e.secondPath.empty() ? e.path : e.secondPath;
}

std::string RecentFileList::menuLabel(int number, std::string_view name) {
    std::string text = formatText(" %d %s", number, name);
    std::string out;
    out.reserve(text.size() + 4);
    for (char c : text) {
        out += c;
        if (c == '&')
            out += '&';
    }
    out[0] = '&';
    return out;
}

std::vector<std::string> RecentFileList::menuLabels() const {
    std::vector<std::string> labels;
    for (size_t i = 0; i < m_entries.size() && i < kMenuEntries; ++i) {
        const auto& e = m_entries[i];
        labels.push_back(menuLabel(static_cast<int>(i + 1), e.label.empty() ? e.path : e.label));
    }
    return labels;
}

} // namespace topicraft::app
