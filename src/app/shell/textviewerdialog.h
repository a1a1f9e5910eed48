#pragma once
// TEXTDIALOG: a longer text shown read-only, from the caller or from a file
// of 1 to 32766 bytes, and printed as an editor's text is. As the
// compiler's results window it marks
// lines and follows a double-clicked line to what it names.

#include "app/shell/markedtextedit.h"

#include <QDialog>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>

class QPushButton;

namespace topicraft::app {

class TextViewerDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int kDialog = 20;
    static constexpr int kTextControl = 102;
    static constexpr int kPrintButton = 101;
    static constexpr std::size_t kMaxCaption = 59;
    static constexpr std::uintmax_t kMaxFileSize = 32766;

    // What the lines of a results text lead to. Lines are given in UTF-8.
    struct Results {
        std::function<LineMark(std::string_view line)> markOf;
        // A double-clicked line: true when it names something to open; the
        // viewer then closes, so that what opens can be worked in.
        std::function<bool(std::string_view line)> follow;
    };

    // 1 for OK; 2 when the file could not be shown (the error has been
    // reported and no dialog stayed open). An empty `text` shows the file.
    static int view(QWidget* owner, std::string_view caption, const std::filesystem::path& file,
                    std::string_view text);
    static int view(QWidget* owner, std::string_view caption, const std::filesystem::path& file,
                    std::string_view text, Results results);

    TextViewerDialog(QWidget* owner, std::string_view caption, const QString& text);
    QPlainTextEdit* textControl() const { return m_text; }
    MarkedTextEdit* markedText() const { return m_text; }
    void setResults(Results results);
    // The line at `position` (viewport coordinates) as a double-click takes it.
    void followLineAt(const QPoint& position);
    QPushButton* printButton() const { return m_print; }

    // How a viewer prints its caption and text; the frame installs it for
    // the program run. Without one, Print is grayed.
    using Printer =
        std::function<void(QWidget* viewer, const QString& caption, const QString& text)>;
    static void setPrinter(Printer printer);

    // The file's text (UTF-8), or nothing after reporting why it can not be
    // shown.
    static std::optional<QString> readFile(const std::filesystem::path& file);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    MarkedTextEdit* m_text = nullptr;
    Results m_results;
    QPushButton* m_print = nullptr;
};

} // namespace topicraft::app
