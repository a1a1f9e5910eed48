#pragma once
// What the folder window hands the commands that run a help build of its
// own: the folder, the program's settings, the window's topic opener for
// errors in statements, the program's help and the dialogs' owner.

#include <functional>

class QWidget;

namespace topicraft::folder {
class Folder;
}
namespace topicraft::helpgen {
class ITopicOpener;
}
namespace topicraft::settings {
class ProgramSettings;
}

namespace topicraft::app {

struct HelpCommandContext {
    folder::Folder& folder;
    const settings::ProgramSettings& settings;
    helpgen::ITopicOpener* opener = nullptr;
    std::function<void(int)> help;
    QWidget* parent = nullptr;
};

} // namespace topicraft::app
