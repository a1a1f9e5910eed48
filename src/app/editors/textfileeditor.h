#pragma once
// ZestView, the text file editor: a text file of up to 32766 bytes (ANSI on
// disk, shown as UTF-8), or an untitled one, with its own menu and
// accelerators. The file side (reading, saving with the BAK backup, Save As,
// the can-close questions, the HTML commands) is the core's text file
// document; this window shows it and carries its commands.

#include "app/editors/irecoverabledocument.h"
#include "app/editors/qzmdieditchild.h"

#include <filesystem>
#include <memory>
#include <string>

namespace topicraft::editing {
class TextFileDocument;
}

namespace topicraft::app {

class LineEndBuffer;

class TextFileEditor : public QzMDIEditChild, public IRecoverableDocument {
    Q_OBJECT
public:
    static constexpr std::string_view kWindowClass = "ZestView";

    // A new editor takes the text file editors' defaults for word wrap and
    // auto indent.
    explicit TextFileEditor(IDocumentHost& host, QWidget* parent = nullptr);
    ~TextFileEditor() override;

    // Reads `file` into the window; false after reporting why it can not
    // (the window should then not be shown).
    bool load(const std::filesystem::path& file);

    std::filesystem::path documentPath() const override;
    bool untitled() const;
    // HTML commands work on ".HTM" files only (".HTML" does not qualify).
    bool isHtm() const;

    bool save();
    bool saveAs();
    // Save As with the name a dialog gave.
    bool saveAs(const std::filesystem::path& chosen);
    // Searches `text` from the top, ignoring case, and selects it.
    bool findAnchor(const QString& text);

    bool canClose() override;
    bool hasUnsavedChanges() const override { return modified(); }

    // IRecoverableDocument
    Kind recoveryKind() const override { return Kind::TextFile; }
    std::filesystem::path recoveryDocument() const override { return documentPath(); }
    std::string currentText() const override;
    void restore(std::string_view text) override;
    std::optional<CommandState> commandState(int id) const override;
    bool runCommand(int id) override;

protected:
    void wordWrapToggled(bool on) override;
    void autoIndentToggled(bool on) override;
    // A double-click in an HREF or SRC value follows the link.
    bool textDoubleClicked() override;

private:
    // Before a link is followed: this file and the caret on the jump chain.
    void recordPlace();
    void updateTitle();
    // After a save that may have given the window a file name: the title
    // and the frame follow it.
    bool followName(const std::filesystem::path& before, bool saved);
    // False (after the message) when the text holds a character that the
    // file could not hold.
    bool textHasAnsiForm() const;

    std::unique_ptr<LineEndBuffer> m_fileSide;
    std::unique_ptr<editing::TextFileDocument> m_document;
};

} // namespace topicraft::app
