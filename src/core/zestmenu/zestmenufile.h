#pragma once
// A ZestMenu file read as the menu needs it: the topics' names and contents
// in stored order, straight from the folder file (current format only), as
// the folder holds them (ANSI, CR LF). A file open for editing in this
// program is the caller's to refuse before it gets here.

#include "core/zestmenu/zestmenubuilder.h"

#include <filesystem>
#include <optional>
#include <vector>

namespace topicraft::zestmenu {

inline constexpr std::size_t kMaxTopicName = 255;
inline constexpr std::size_t kMaxContent = 40767;

struct ZestMenuFileRead {
    std::vector<ZestMenuTopic> topics;
    std::optional<ZestMenuError> error;
};

ZestMenuFileRead readZestMenuFile(const std::filesystem::path& file);

} // namespace topicraft::zestmenu
