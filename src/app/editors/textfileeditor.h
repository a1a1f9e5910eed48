#pragma once
// ZestView, the text file editor: a text file of up to 32766 bytes (ANSI on
// disk, shown as UTF-8), or an untitled one, with its own menu and
// accelerators. This holds reading, saving and closing; the editing commands
// of the Edit and Search menus beyond the plain control's come separately.

#include "app/editors/qzmdieditchild.h"

#include <filesystem>
#include <string>

namespace topicraft::app {

class TextFileEditor : public QzMDIEditChild {
    Q_OBJECT
public:
    static constexpr std::string_view kWindowClass = "ZestView";

    explicit TextFileEditor(IDocumentHost& host, QWidget* parent = nullptr);

    // Reads `file` into the window; false after reporting why it can not
    // (the window should then not be shown).
    bool load(const std::filesystem::path& file);

    std::filesystem::path documentPath() const override { return m_file; }
    bool untitled() const { return m_file.empty(); }
    // HTML commands work on ".HTM" files only (".HTML" does not qualify).
    bool isHtm() const;

    bool save();
    bool saveAs();
    // Searches `text` from the top, ignoring case, and selects it.
    bool findAnchor(const QString& text);

    bool canClose() override;
    std::optional<CommandState> commandState(int id) const override;
    bool runCommand(int id) override;

private:
    bool writeTo(const std::filesystem::path& file);
    void updateTitle();

    std::filesystem::path m_file;
    // Files are written back with the line ends they were read with; new
    // files get CR LF, the line end of the files this program exchanges.
    bool m_crlf = true;
};

} // namespace topicraft::app
