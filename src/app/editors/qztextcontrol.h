#pragma once
// The text control of an edit window: a plain-text widget whose keys and
// input go through the editing rules. Enter is the rules' (auto indent),
// Ctrl+Y and Ctrl+F10 delete the caret's line, Undo is the program's (so a
// program insertion swaps back), and typed, pasted or dropped text is taken
// only while the text stays below its limit and has an ANSI form.

#include <QPlainTextEdit>

namespace topicraft::editing {
class EditText;
}

namespace topicraft::app {

class QzTextControl : public QPlainTextEdit {
    Q_OBJECT
public:
    // The control id of the text control in both editors.
    static constexpr int kControlId = 4084;

    explicit QzTextControl(QWidget* parent = nullptr);
    void setEditText(editing::EditText* edit) { m_edit = edit; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    // True when `text` may replace the selection; reports why not.
    bool accepts(const QString& text) const;

    editing::EditText* m_edit = nullptr;
};

} // namespace topicraft::app
