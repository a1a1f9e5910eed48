#pragma once
// EXPORTOPTIONS (dialog 5, "Export topics to a text file"): how topic names
// are written and whether long lines are broken. While the topic name is
// not exported, the delimiter and the name's decorations are disabled and
// emptied; the column is enabled only while lines are broken, and OK then
// needs a positive number there (message 139, the dialog stays).

#include "core/settings/textexportoptions.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;

namespace topicraft::app {

class ExportOptionsDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int kDialogId = 5;
    static constexpr int kDelimiter = 101;
    static constexpr int kBreakLines = 102;
    static constexpr int kBreakColumn = 103;
    static constexpr int kNoTopicName = 104;
    static constexpr int kBlankLines = 105;
    static constexpr int kDashes = 106;

    ExportOptionsDialog(const settings::TextExportOptions& options, QWidget* parent = nullptr);

    settings::TextExportOptions options() const;
    void accept() override;

    static bool ask(settings::TextExportOptions& options, QWidget* parent);

private:
    void follow();

    QLineEdit* m_delimiter = nullptr;
    QCheckBox* m_break = nullptr;
    QLineEdit* m_column = nullptr;
    QCheckBox* m_noName = nullptr;
    QCheckBox* m_blank = nullptr;
    QCheckBox* m_dashes = nullptr;
};

} // namespace topicraft::app
