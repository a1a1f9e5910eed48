#pragma once
// The look-up files beside |TOPIC: context hashes, topic titles, keywords
// and the numbers of the project's [MAP] section, each pointing at topics
// by TOPICOFFSET.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace topicraft::hlp {

struct ContextEntry {
    std::int32_t hash;
    std::uint32_t offset;
};
// |CONTEXT; the hashes must be distinct.
std::optional<std::string> contextFile(std::vector<ContextEntry> entries);

struct TitleEntry {
    std::uint32_t offset;
    std::string title;
};
// |TTLBTREE.
std::optional<std::string> titleFile(std::vector<TitleEntry> entries);

struct KeywordEntry {
    std::string keyword;
    std::uint32_t offset;
};
struct KeywordFiles {
    std::string btree; // |KWBTREE
    std::string data;  // |KWDATA
    std::string map;   // |KWMAP
};
// Keywords that differ only in case are one keyword, spelled as first met;
// each keyword's topics are listed in topic order.
std::optional<KeywordFiles> keywordFiles(const std::vector<KeywordEntry>& entries);

struct MapEntry {
    std::int32_t id;
    std::uint32_t offset;
};
// |CTXOMAP, sorted by number.
std::string contextMapFile(std::vector<MapEntry> entries);

} // namespace topicraft::hlp
