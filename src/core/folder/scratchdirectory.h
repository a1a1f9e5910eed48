#pragma once
// The program's work directory ($TMPDIR/ZESTTEMP-<uid>, private to the user)
// and the per-folder scratch directories made inside it.

#include <filesystem>
#include <optional>

namespace topicraft::folder {

class ScratchDirectory {
public:
    // Creates (or finds) the work directory, mode 0700; refuses one that is
    // not a directory owned by this user with no access for others.
    static std::optional<std::filesystem::path> workDirectory();
    // Where the work directory is, made or not ($TMPDIR, else /tmp, never
    // an exception for a TMPDIR that names no directory).
    static std::filesystem::path workDirectoryPath();

    // A new private directory inside `parent`; removed with its contents when
    // the object goes away.
    static std::optional<ScratchDirectory> create(const std::filesystem::path& parent);

    ScratchDirectory(ScratchDirectory&& other) noexcept : m_path(std::move(other.m_path)) {
        other.m_path.clear();
    }
    ScratchDirectory& operator=(ScratchDirectory&& other) noexcept;
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;
    ~ScratchDirectory();

    const std::filesystem::path& path() const { return m_path; }

private:
    explicit ScratchDirectory(std::filesystem::path p) : m_path(std::move(p)) {}
    std::filesystem::path m_path;
};

} // namespace topicraft::folder
