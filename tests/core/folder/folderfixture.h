#pragma once
// A folder on disk for tests: a temp directory with a scratch directory and
// helpers to write folder bytes and open them.

#include "core/folder/folder.h"
#include "folderbytes.h"
#include "tempdir.h"

#include <memory>
#include <string>

namespace topicraft::testing {

class FolderFixture {
public:
    FolderFixture();
    std::filesystem::path write(const std::string& name, const std::string& bytes);
    // A new folder object using the fixture's scratch directory (not opened).
    std::unique_ptr<folder::Folder> make();
    // Writes the bytes and opens them; null when open fails.
    std::unique_ptr<folder::Folder> open(const std::string& bytes,
                                         const std::string& name = "test.qxn");
    const std::filesystem::path& dir() const { return m_dir.path(); }
    std::filesystem::path scratch() const { return m_dir / "scratch"; }

private:
    TempDir m_dir;
};

// The whole text of a topic through the content reader.
std::string topicText(const folder::Folder& f, std::string_view name);
// The topic names in list order.
std::vector<std::string> listedNames(const folder::Folder& f);

} // namespace topicraft::testing
