#pragma once
// The desktop's file-type entries for ZestFolders, kept in the user's data
// directory: a desktop entry that starts this program for the folder type,
// and a shared-mime-info package that gives `.qxn` files that type. They are
// checked at every start and rewritten when they name another program (the
// program was moved, or another copy wrote them), so opening a folder from
// the file manager reaches the copy that runs.
//
// With `DontGrabQXNExtension` the mime package is left to whoever owns
// `.qxn`; the desktop entry is still kept up to date.
//
// Each file is replaced only by a complete new file; a symbolic link under
// one of the names is replaced itself, never written through.

#include <filesystem>
#include <string>

namespace topicraft::settings {

class ShellRegistration {
public:
    static constexpr std::string_view kMimeType = "application/x-topicraft-zestfolder";
    static constexpr std::string_view kDesktopFileName = "topicraft.desktop";
    static constexpr std::string_view kMimePackageName = "topicraft-zestfolder.xml";

    struct Outcome {
        bool desktopEntryWritten = false;
        bool mimePackageWritten = false;
    };

    // `programPath`: the running program's absolute path; `dataHome`: the
    // user's data directory (dataHome() below, tests a temporary one).
    ShellRegistration(std::filesystem::path programPath, std::filesystem::path dataHome);

    // $XDG_DATA_HOME when absolute, else $HOME/.local/share.
    static std::filesystem::path dataHome();

    std::filesystem::path desktopEntryPath() const;
    std::filesystem::path mimePackagePath() const;
    // The directory the mime package is compiled in (update-mime-database's argument).
    std::filesystem::path mimeDirectory() const;

    std::string desktopEntryText() const;
    static std::string mimePackageText();

    bool desktopEntryIsCurrent() const;
    bool mimePackageIsCurrent() const;

    // Writes what is not current; failures are not reported and leave the
    // old files in place.
    Outcome update(bool dontGrabExtension) const;

private:
    std::string execValue() const;

    std::filesystem::path m_programPath;
    std::filesystem::path m_dataHome;
};

} // namespace topicraft::settings
