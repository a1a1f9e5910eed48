#pragma once
// The outer file: a 16-byte header, the internal files one after another,
// and last the directory that maps each internal file's name to where its
// file header starts.

#include <optional>
#include <string>
#include <vector>

namespace topicraft::hlp {

class HlpContainer {
public:
    // `btree` marks files that are B+ trees, which carry flag 4 in their
    // file header. Names must be unique.
    void addFile(std::string name, std::string content, bool btree = false);
    bool hasFile(const std::string& name) const;

    // The whole .HLP file; nothing when the directory cannot be built.
    std::optional<std::string> build() const;

private:
    struct File {
        std::string name;
        std::string content;
        bool btree;
    };
    std::vector<File> m_files;
};

// The 9-byte internal file header and the content. The viewer takes the
// reserved size as the end of the file, so it leaves no slack.
std::string internalFile(const std::string& content, bool btree);

} // namespace topicraft::hlp
