#pragma once
// The parts of a topic index entry that few topics have: the name of a
// working copy and a scratch file. An entry makes them the first time it
// needs one and keeps them while it lives, so that a reference to the
// working copy's name stays valid when the name changes.

#include <filesystem>
#include <optional>
#include <string>

namespace topicraft::folder {

class EntryExtras {
public:
    EntryExtras() = default;
    // Deletes the scratch file, if any.
    ~EntryExtras();
    EntryExtras(const EntryExtras&) = delete;
    EntryExtras& operator=(const EntryExtras&) = delete;

    std::string& workingCopy() { return m_workingCopy; }
    const std::string& workingCopy() const { return m_workingCopy; }

    const std::filesystem::path* scratchFile() const {
        return m_scratchFile ? &*m_scratchFile : nullptr;
    }
    void setScratchFile(const std::filesystem::path& path);
    // Deletes the scratch file, if any, and forgets it.
    void clearScratchFile();

private:
    std::string m_workingCopy;
    std::optional<std::filesystem::path> m_scratchFile;
};

} // namespace topicraft::folder
