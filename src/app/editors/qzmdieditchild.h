#pragma once
// The edit windows, topic editors and text file editors: one text control
// whose text the editing rules own, and the Edit and Search menu commands
// that work on that text alone.

#include "app/editors/qzmdichild.h"
#include "app/editors/qztextcontrol.h"
#include "app/printing/desktopprinting.h"
#include "app/zestmenu/zestmenuservice.h"
#include "core/editing/sharedsearch.h"

#include <filesystem>
#include <memory>
#include <vector>

namespace topicraft::settings {
struct LogFont;
}

namespace topicraft::editing {
class EditText;
class EditorSearch;
class ITextBuffer;
} // namespace topicraft::editing

namespace topicraft::app {

class QtTextBuffer;

class QzMDIEditChild : public QzMDIChild {
    Q_OBJECT
public:
    static constexpr int kDefaultTabSize = 8;

    QzMDIEditChild(ChildKind kind, IDocumentHost& host, QWidget* parent = nullptr);
    ~QzMDIEditChild() override;

    QzTextControl* editor() const { return m_edit; }
    editing::ITextBuffer& buffer();
    const editing::ITextBuffer& buffer() const;
    editing::EditText& editText() { return *m_text; }
    editing::WindowId windowId() const { return m_windowId; }

    bool modified() const;
    void setModified(bool modified);
    bool wordWrap() const;
    void setWordWrap(bool on);
    bool autoIndent() const;
    void setAutoIndent(bool on);
    // The one place an edit window takes its text font and tab stops: the
    // font `font` and `pointSize` describe, a tab stop every `tabSize` x 4
    // dialog units (tab sizes outside 2..16 count as 8). False when the
    // description is one no font can have; the font is then made from its
    // face name and point size alone and the caller says so.
    bool applyTextFont(const settings::LogFont& font, int pointSize, int tabSize);
    // Puts the caret at character `position` (clamped to the text).
    void setCaret(long position);
    // A folder-wide search hands its hit to this window: the search runs
    // from the start of the text, and F3 here gives the walk back to the
    // folder until endFolderSearch() or a search of this window's own.
    void continueFolderSearch(const editing::SearchRecord& record);
    bool folderSearchHandedOver() const;
    void endFolderSearch();

    std::optional<CommandState> commandState(int id) const override;
    bool runCommand(int id) override;

    // Print (Ctrl+P): the editor's text through the print dialog.
    void printText();
    // The ZestMenu at `global` for this editor.
    void showZestMenu(const QPoint& global);

protected:
    // What Print prints: the window's title and text in the text editor
    // font and tab size of the desktop options; a topic editor prints with
    // its folder's.
    virtual DesktopPrinting::TextJob printJob() const;
    // A toggle of the user's; text file editors make it the next default.
    virtual void wordWrapToggled(bool) {}
    virtual void autoIndentToggled(bool) {}
    // Files dropped from the desktop on the text; false: the control takes
    // the drop as it would (nothing for files).
    virtual bool filesDropped(const std::vector<std::filesystem::path>& /*files*/) { return false; }
    // A double-click on the text, the caret already where it was clicked;
    // true when the window made something of it.
    virtual bool textDoubleClicked() { return false; }
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ZestMenuService::Target zestMenuTarget();
    bool filterTextEvent(QEvent* event);
    void showSearchDialog(bool replace);
    void findNext();

    QzTextControl* m_edit = nullptr;
    std::unique_ptr<QtTextBuffer> m_buffer;
    std::unique_ptr<editing::EditText> m_text;
    editing::WindowId m_windowId = 0;
    std::unique_ptr<editing::EditorSearch> m_search;
};

} // namespace topicraft::app
