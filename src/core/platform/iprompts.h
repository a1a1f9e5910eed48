#pragma once
// Every modal question that is not a message box: file dialogs and the like.
// Core operations decide what is asked (title, filter, default extension);
// the desktop program shows its dialogs, tests answer from a script, and the
// command line answers nothing.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace topicraft::platform {

struct FileFilter {
    std::string label;   // "ZestFolder Files (*.QXN)"
    std::string pattern; // "*.QXN"
};

struct SaveFileRequest {
    std::string title;
    std::vector<FileFilter> filters;
    std::string defaultExtension; // without the dot
    std::filesystem::path initial;
    // The dialog itself refuses to overwrite a read-only file.
    bool refuseReadOnly = true;
};

struct OpenFileRequest {
    std::string title;
    std::vector<FileFilter> filters;
    std::string defaultExtension; // without the dot
    std::filesystem::path initial;
    // The dialog itself refuses a name without the default extension.
    bool requireExtension = false;
};

// A one-line input dialog: a caption, a prompt above one edit field.
// Texts are UTF-8; lengths count characters.
struct InputLineRequest {
    std::string title;
    std::string prompt;
    std::string initial;
    int maxLength = 255;
    // Where the caret stands at first: after the initial text, or with the
    // whole initial text selected so that typing replaces it.
    bool selectInitial = false;
};

// A dialog that offers a few ways on (option buttons) besides Cancel, such
// as "Insert a Jump" or "Insert a Reference". Texts are UTF-8.
struct ChoiceRequest {
    std::string dialog; // the dialog's resource name, for tests and help
    std::string title;
    std::string text; // shown above the buttons; may be empty
    std::vector<std::string> choices;
    // The button that is the default and has the focus.
    int defaultChoice = 0;
};

class IPrompts {
public:
    virtual ~IPrompts() = default;
    // The chosen file, or nothing when the user cancels.
    virtual std::optional<std::filesystem::path> saveFileName(const SaveFileRequest& request) = 0;
    // An existing file to open, or nothing when the user cancels (as does
    // a program that cannot ask).
    virtual std::optional<std::filesystem::path> openFileName(const OpenFileRequest& /*request*/) {
        return std::nullopt;
    }
    // Several existing files chosen at once (in the order the dialog gives
    // them), or nothing when the user cancels. A program that can choose only
    // one file offers that one.
    virtual std::optional<std::vector<std::filesystem::path>>
    openFileNames(const OpenFileRequest& request) {
        std::optional<std::filesystem::path> one = openFileName(request);
        if (!one)
            return std::nullopt;
        return std::vector<std::filesystem::path>{*one};
    }
    // The text typed, or nothing when the user cancels (as a program with no
    // one to ask does).
    virtual std::optional<std::string> inputLine(const InputLineRequest& /*request*/) {
        return std::nullopt;
    }
    // The index of the choice taken, or nothing on Cancel (as a program
    // with no one to ask answers).
    virtual std::optional<int> choose(const ChoiceRequest& /*request*/) { return std::nullopt; }
};

} // namespace topicraft::platform
