#pragma once
// The output directory of a site and the files written into it. Every file
// is a complete new file beside its target, renamed over it only when all
// of the site's new files are written; until then the old site stands as it
// was, and a failure leaves it so (the new files are removed). A file whose new bytes equal what
// the last publishing wrote, and which still is the file written then, is not touched at all.
//
// The directory is never reached through a link: a symbolic link under its
// name is refused, and the directory is checked to be the one opened before
// anything is renamed into it. A symbolic link under a page's name is
// replaced by the page, never followed.

#include "core/base/uniquefd.h"
#include "core/publish/publishmanifest.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace topicraft::publish {

class SiteOutput {
public:
    SiteOutput() = default;
    ~SiteOutput();
    SiteOutput(const SiteOutput&) = delete;
    SiteOutput& operator=(const SiteOutput&) = delete;

    // Opens the directory, making it (and missing parents) when it does not
    // exist. False after the message: a link, not a directory, not made.
    bool open(const std::filesystem::path& dir);
    const std::filesystem::path& directory() const { return m_dir; }
    // The record of the last publishing into this directory; a record of
    // another directory is not used.
    void setPrevious(std::optional<PublishManifest> previous);

    // The file `name` of the directory is to hold `bytes`. False after the
    // message when its new file cannot be written.
    bool put(const std::string& name, std::string_view bytes);
    // The same without the message, for a thread that reports nothing:
    // false with the file's target in `failed`; reportFailure(failed)
    // gives the message put() gives.
    bool putQuietly(const std::string& name, std::string_view bytes, std::filesystem::path& failed);
    bool reportFailure(const std::filesystem::path& target) { return writeFailed(target); }
    // The names put so far, as paths: what a check of the outputs looks at.
    std::vector<std::filesystem::path> targets() const;
    // Renames every new file into place; false after the message (nothing
    // renamed then, or, when the rename itself fails half-way, the files
    // renamed so far stay and the rest are removed). Files the last
    // publishing wrote that this one did not put are removed, while they
    // still are the files written then.
    bool commit();
    // Drops the new files without renaming them.
    void abandon();

    std::size_t written() const { return m_written; }
    std::size_t unchanged() const { return m_unchanged; }
    // What this publishing leaves: the record for the next one.
    const PublishManifest& manifest() const { return m_manifest; }

private:
    struct Pending {
        std::filesystem::path temp, target;
    };
    bool sameDirectory() const;
    bool unchanged(const std::string& name, const helpgen::Digest& digest,
                   PublishManifest::File& file) const;
    bool writeFailed(const std::filesystem::path& target);
    // Renames the pending files into place; false with the target of a
    // rename that failed. The pending list keeps the files not renamed.
    bool renameAll(std::filesystem::path& failedTarget);
    void removeStale();

    std::filesystem::path m_dir;
    fileio::UniqueFd m_dirFd;
    std::optional<PublishManifest> m_previous;
    std::unordered_map<std::string, std::size_t> m_previousByName;
    PublishManifest m_manifest;
    std::vector<Pending> m_pending;
    std::size_t m_written = 0, m_unchanged = 0;
};

} // namespace topicraft::publish
