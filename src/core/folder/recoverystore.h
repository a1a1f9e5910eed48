#pragma once
// The recovery copies of documents with unsaved changes: one entry file a
// document in a private directory of the user's (mode 0700, no link, owned
// by the user; see PrivateDirectory), kept across runs so that a program
// ended from outside (a signal, the end of the desktop session, a kill)
// loses nothing but what was typed since the last copy.
//
// An entry's name is "<random>.<owner tag>.QXR": the tag names the process
// that writes it, so that a later run offers only the entries of processes
// that are gone and never takes one that a live program keeps up to date.
// An entry is replaced by a complete, synced new file created exclusively
// beside it and renamed over it, so a kill at any moment leaves the old copy
// or the new one, never a mix; a damaged entry is set aside, not offered.

#include "core/base/privatedirectory.h"
#include "core/folder/recoveryentry.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace topicraft::folder {

class RecoveryStore {
public:
    using Problem = fileio::PrivateDirectory::Problem;
    static constexpr std::string_view kDirectoryName = "RECOVERY";
    static constexpr std::string_view kSuffix = ".QXR";
    // What a damaged entry is renamed to (name + this).
    static constexpr std::string_view kDamagedSuffix = ".damaged";

    // Where the user's copies live: the configuration directory's RECOVERY
    // (the runtime directory would go at the very logout it must survive).
    static std::filesystem::path defaultPath();

    RecoveryStore() = default;
    // Opens `dir`, creating it (and its parents) private to the user.
    static RecoveryStore open(const std::filesystem::path& dir, Problem& problem);
    explicit operator bool() const { return static_cast<bool>(m_dir); }
    const std::filesystem::path& path() const { return m_dir.path(); }

    // A fresh entry name owned by this process.
    static std::string newEntryName();
    // True for the name of an entry (not a temporary, not a set-aside one).
    static bool isEntryName(std::string_view name);

    // Writes `entry` under `name`; false when it could not be written whole
    // (whatever stood under the name before is then still there).
    bool write(const std::string& name, const RecoveryEntry& entry) const;
    void remove(const std::string& name) const;

    struct Listed {
        std::string name;
        RecoveryEntry entry;
    };
    struct Damaged {
        std::string name;
        std::string setAsideAs;
        RecoveryEntry::Defect defect = RecoveryEntry::Defect::None;
    };
    // The entries that processes now gone left behind, oldest first. Damaged
    // ones are renamed aside and listed in `damaged`; the temporaries of
    // writers that were killed are removed.
    std::vector<Listed> leftBehind(std::vector<Damaged>& damaged) const;
    // The entry under `name`, when it is a readable, sound one.
    std::optional<RecoveryEntry> read(const std::string& name,
                                      RecoveryEntry::Defect* defect = nullptr) const;

private:
    fileio::PrivateDirectory m_dir;
};

} // namespace topicraft::folder
