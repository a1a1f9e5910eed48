#pragma once
// The outer file: a 16-byte header, the internal files one after another,
// and last the directory that maps each internal file's name to where its
// file header starts.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace topicraft::hlp {

class HlpContainer {
public:
    // `btree` marks files that are B+ trees, which carry flag 4 in their
    // file header. Names must be unique.
    void addFile(std::string name, std::string content, bool btree = false);
    // A file given in pieces that follow one another.
    void addFile(std::string name, std::vector<std::string> pieces, bool btree = false);
    bool hasFile(const std::string& name) const;

    // The whole .HLP file as pieces to be written one after another, without
    // a copy of the files' contents; they point into the container, which
    // must stay as it is while they are used. Nothing when the directory
    // cannot be built.
    std::optional<std::vector<std::string_view>> layOut();
    // The same in one string.
    std::optional<std::string> build();

private:
    struct File {
        std::string name;
        std::vector<std::string> pieces;
        bool btree;
        std::size_t size() const;
    };
    std::vector<File> m_files;
    // The outer header, each file's header and the directory, as laid out.
    std::vector<std::string> m_made;
};

// The 9-byte internal file header for `size` bytes of content. The viewer
// takes the reserved size as the end of the file, so it leaves no slack.
std::string internalFileHeader(std::size_t size, bool btree);
// The header and the content.
std::string internalFile(const std::string& content, bool btree);

} // namespace topicraft::hlp
