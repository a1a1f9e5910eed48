#pragma once
// The edit windows, topic editors and text file editors: one text control
// whose text the editing rules own, and the Edit and Search menu commands
// that work on that text alone.

#include "app/editors/qzmdichild.h"
#include "app/editors/qztextcontrol.h"
#include "core/editing/sharedsearch.h"

#include <memory>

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
    // The control's limit in bytes of ANSI text.
    static constexpr int kTextLimit = 32767;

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
    // Puts the caret at character `position` (clamped to the text).
    void setCaret(long position);

    std::optional<CommandState> commandState(int id) const override;
    bool runCommand(int id) override;

protected:
    // A toggle of the user's; text file editors make it the next default.
    virtual void wordWrapToggled(bool) {}
    virtual void autoIndentToggled(bool) {}
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showSearchDialog(bool replace);
    void findNext();

    QzTextControl* m_edit = nullptr;
    std::unique_ptr<QtTextBuffer> m_buffer;
    std::unique_ptr<editing::EditText> m_text;
    editing::WindowId m_windowId = 0;
    std::unique_ptr<editing::EditorSearch> m_search;
};

} // namespace topicraft::app
