#pragma once
// The user's choice of default applications, `mimeapps.list` in the user's
// configuration directory. Installing our mime package gives `.qxn` files
// the ZestFolder type, but a program already named the default for that type
// here would still open them; so, while we take the extension, this file
// names our desktop entry as the type's default.
//
// The file belongs to the user and to every program that edits it: only the
// one key is changed, every other byte (groups, comments, order, line ends,
// a missing final line break) stays as it was, and a file that already names
// us is not written at all. A new text replaces the file only as a complete,
// synced file renamed into place.
//
// A symbolic link under the name (dotfile managers keep the file elsewhere,
// sometimes on a read-only store) is left alone: writing through it would
// change a file outside the directory, and replacing it would cut the user's
// link. The caller is told, so it can say why the default did not change.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace topicraft::settings {

class MimeAppsList {
public:
    static constexpr std::string_view kFileName = "mimeapps.list";
    static constexpr std::string_view kDefaultGroup = "Default Applications";

    enum class Outcome {
        AlreadyDefault, // the file names `desktopId` already; not written
        Written,
        RefusedLink, // a symbolic link stands under the name
        Unreadable,  // there is a file, but not one we could read
        WriteFailed,
    };

    // $XDG_CONFIG_HOME/mimeapps.list when that is absolute, else
    // $HOME/.config/mimeapps.list; empty without a home directory.
    static std::filesystem::path userPath();

    // `text` with `desktopId` as the default for `mimeType` in the
    // [Default Applications] group; nothing when the key says so already.
    static std::optional<std::string> withDefault(std::string_view text, std::string_view mimeType,
                                                  std::string_view desktopId);

    // Reads `file` (a missing one is empty) and writes it back changed.
    static Outcome setDefault(const std::filesystem::path& file, std::string_view mimeType,
                              std::string_view desktopId);
};

} // namespace topicraft::settings
