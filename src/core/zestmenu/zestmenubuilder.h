#pragma once
// The ZestMenu grammar over the topics of a ZestMenu file, in stored order:
// "%ZESTMENU%" first, "~~" topics ignored, "%SEP%", "%STARTPOPUP% text",
// "%ENDPOPUP%", any other "%" name refused, the rest items. Limits: three
// levels, three columns a level, sixteen items a column (fourteen in the
// first column of the top menu, which also ends with the management
// submenu when a second column starts).

#include "core/zestmenu/zestmenutree.h"

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace topicraft::zestmenu {

struct ZestMenuTopic {
    std::string name;    // ANSI
    std::string content; // ANSI
};

struct ZestMenuError {
    int id = 0;                    // message id
    std::vector<std::string> args; // UTF-8 arguments of the message, in order
    // The topic to select when the file is opened for correction; -1 when
    // the error is not one that opens it.
    int topic = -1;
};

struct ZestMenuBuildResult {
    std::optional<ZestMenuTree> tree;
    std::optional<ZestMenuError> error;
};

inline constexpr int kMaxLevels = 3;
inline constexpr int kMaxColumns = 3;
inline constexpr int kItemsPerColumn = 16;
inline constexpr int kItemsInFirstTopColumn = 14;
inline constexpr std::size_t kMaxPopupText = 40;

// `fileName` (UTF-8) is named by the messages.
ZestMenuBuildResult buildZestMenu(std::span<const ZestMenuTopic> topics,
                                  const std::string& fileName);

} // namespace topicraft::zestmenu
