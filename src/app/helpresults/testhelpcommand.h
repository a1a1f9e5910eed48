#pragma once
// Test Help (Shift+F9) of a folder window and its topic editors: the
// folder's help file opened by the program the settings associate with
// help files, started detached.

namespace topicraft::folder {
class Folder;
}
namespace topicraft::settings {
class ProgramSettings;
}

namespace topicraft::app {

// True when the viewer was started; false after the message.
bool testHelp(const folder::Folder& folder, const settings::ProgramSettings& settings);

} // namespace topicraft::app
