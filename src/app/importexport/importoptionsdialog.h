#pragma once
// IMPORTOPTIONS (dialog 10, "Import topics from a text file"): the delimiter
// line and the two import options. OK needs a delimiter line; without one
// message 180 is shown and the dialog stays.

#include "core/settings/textimportoptions.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;

namespace topicraft::app {

class ImportOptionsDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int kDialogId = 10;
    static constexpr int kDelimiter = 101;
    static constexpr int kJoinLines = 102;
    static constexpr int kAppendDuplicates = 103;

    ImportOptionsDialog(const settings::TextImportOptions& options, QWidget* parent = nullptr);

    settings::TextImportOptions options() const;
    void accept() override;

    // The dialog on `options`, changed only on OK.
    static bool ask(settings::TextImportOptions& options, QWidget* parent);

private:
    QLineEdit* m_delimiter = nullptr;
    QCheckBox* m_join = nullptr;
    QCheckBox* m_append = nullptr;
};

} // namespace topicraft::app
