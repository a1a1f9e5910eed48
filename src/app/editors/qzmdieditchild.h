#pragma once
// The edit windows, topic editors and text file editors: one plain-text
// control and the commands that work on its text alone.

#include "app/editors/qzmdichild.h"

class QPlainTextEdit;

namespace topicraft::app {

class QzMDIEditChild : public QzMDIChild {
    Q_OBJECT
public:
    // The control's limit in bytes of ANSI text.
    static constexpr int kTextLimit = 32767;

    QzMDIEditChild(ChildKind kind, IDocumentHost& host, QWidget* parent = nullptr);

    QPlainTextEdit* editor() const { return m_edit; }
    bool modified() const;
    void setModified(bool modified);
    bool wordWrap() const;
    void setWordWrap(bool on);
    // Puts the caret at character `position` (clamped to the text).
    void setCaret(long position);

    std::optional<CommandState> commandState(int id) const override;
    bool runCommand(int id) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPlainTextEdit* m_edit = nullptr;
};

} // namespace topicraft::app
