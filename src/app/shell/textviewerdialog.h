#pragma once
// TEXTDIALOG: a longer text shown read-only, from the caller or from a file
// of 1 to 32766 bytes. Printing comes with the print engine; until then its
// button is disabled and says so.

#include <QDialog>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

class QPlainTextEdit;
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

    // 1 for OK; 2 when the file could not be shown (the error has been
    // reported and no dialog stayed open). An empty `text` shows the file.
    static int view(QWidget* owner, std::string_view caption, const std::filesystem::path& file,
                    std::string_view text);

    TextViewerDialog(QWidget* owner, std::string_view caption, const QString& text);
    QPlainTextEdit* textControl() const { return m_text; }
    QPushButton* printButton() const { return m_print; }

    // The file's text (UTF-8), or nothing after reporting why it can not be
    // shown.
    static std::optional<QString> readFile(const std::filesystem::path& file);

private:
    QPlainTextEdit* m_text = nullptr;
    QPushButton* m_print = nullptr;
};

} // namespace topicraft::app
