#include "core/helpgen/smartbuildstate.h"

#include "core/base/ansi.h"
#include "core/base/fileio.h"
#include "core/folder/topicnames.h"

#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>

namespace topicraft::helpgen {

std::optional<RtfRecord> RtfRecord::of(const std::filesystem::path& file) {
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    RtfRecord r;
    r.size = static_cast<std::uintmax_t>(st.st_size);
    r.modifiedNs =
        static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
    return r;
}

SmartBuildState::SmartBuildState(std::filesystem::path workDirectory)
    : m_work(std::move(workDirectory)) {}

SmartBuildState::~SmartBuildState() {
    discardTopicFiles();
}

void SmartBuildState::discard() {
    m_valid = false;
    m_rtf.reset();
    fileio::removeFile(smartInfoPath());
}

void SmartBuildState::discardTopicFiles() {
    for (const auto& [name, file] : m_topicFiles)
        fileio::removeFile(file);
    m_topicFiles.clear();
}

void SmartBuildState::recordRtf(const std::filesystem::path& rtf) {
    m_rtf = RtfRecord::of(rtf);
}

bool SmartBuildState::rtfUnchanged(const std::filesystem::path& rtf) const {
    if (!m_rtf)
        return false;
    const std::optional<RtfRecord> now = RtfRecord::of(rtf);
    return now && *now == *m_rtf;
}

const std::filesystem::path* SmartBuildState::topicFile(std::string_view topic) const {
    const auto it = m_topicFiles.find(ansi::lower(topic));
    return it == m_topicFiles.end() ? nullptr : &it->second;
}

std::filesystem::path SmartBuildState::newTopicFile() {
    char name[16];
    std::snprintf(name, sizeof name, "T%07u.RTF", static_cast<unsigned>(m_nextFile++ % 10'000'000));
    std::filesystem::path created;
    fileio::UniqueFd fd = fileio::createBeside(m_work / name, {}, O_WRONLY, 0600, created);
    if (!fd || !fd.close()) {
        if (!created.empty())
            fileio::removeFile(created);
        return {};
    }
    return created;
}

void SmartBuildState::rememberTopicFile(std::string_view topic, const std::filesystem::path& file) {
    std::filesystem::path& slot = m_topicFiles[ansi::lower(topic)];
    if (!slot.empty() && slot != file)
        fileio::removeFile(slot);
    slot = file;
}

void SmartBuildState::forgetTopicFile(std::string_view topic) {
    const auto it = m_topicFiles.find(ansi::lower(topic));
    if (it == m_topicFiles.end())
        return;
    fileio::removeFile(it->second);
    m_topicFiles.erase(it);
}

void SmartBuildState::topicTextChanged(std::string_view topic) {
    if (folder::isSpecialTopicName(topic)) {
        topicsChanged();
        return;
    }
    forgetTopicFile(topic);
    m_rtf.reset();
}

void SmartBuildState::topicsChanged() {
    discard();
    discardTopicFiles();
}

} // namespace topicraft::helpgen
