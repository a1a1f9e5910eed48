#pragma once
// What a help project file asks of the compiler.

#include "core/hlp/systemfile.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace topicraft::hlp {

// Outside files (project, RTF, map, bitmap and baggage files) are read up to
// this size; beyond it a source is refused rather than held in memory.
inline constexpr std::size_t kMaxSourceSize = std::size_t{64} << 20;

struct MapLine {
    std::string context;
    std::int32_t id = 0;
    std::string where; // file and line, for messages
    // From the include file of context ids that the help build writes,
    // which also lists the topics its tags left out of the build.
    bool generated = false;
};

struct AliasLine {
    std::string alias;
    std::string context;
    std::string where;
};

struct Project {
    std::filesystem::path directory; // where relative names start
    std::string title;
    std::string copyright;
    std::string citation;
    std::string contents; // context string of the contents topic
    std::filesystem::path errorLog;
    std::filesystem::path bitmapRoot;
    bool compress = false;
    std::vector<std::filesystem::path> files;
    std::vector<std::string> filesWhere; // the project line naming each of files
    std::vector<MapLine> map;
    std::vector<WindowDef> windows;
    std::vector<std::string> config;
    std::vector<std::filesystem::path> baggage;
    std::vector<AliasLine> aliases;
    std::vector<std::filesystem::path> bitmaps;  // [BITMAPS]: where named bitmaps are
    std::vector<std::filesystem::path> includes; // the map files #include read
};

} // namespace topicraft::hlp
