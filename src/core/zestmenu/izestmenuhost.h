#pragma once
// What the program-wide ZestMenu asks of the program around it.

#include <filesystem>
#include <optional>
#include <string_view>

namespace topicraft::zestmenu {

class IZestMenuHost {
public:
    virtual ~IZestMenuHost() = default;
    // The file is open in one of the program's folder windows.
    virtual bool openForEditing(const std::filesystem::path& file) const = 0;
    // Opens the file in a folder window with the topic at `storedIndex` (in
    // stored order) selected; -1 selects nothing.
    virtual void openForCorrection(const std::filesystem::path& file, int storedIndex) = 0;
    // "Switch to ZestMenu File...": the open-file dialog.
    virtual std::optional<std::filesystem::path>
    chooseFile(const std::filesystem::path& startDirectory) = 0;
    virtual void showHelp(int context) = 0;
    // A "%qxmShowMessage%" item: the text viewer under the item's text.
    virtual void showMessage(std::string_view caption, std::string_view text) = 0;
};

} // namespace topicraft::zestmenu
