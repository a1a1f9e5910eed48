#pragma once
// General Desktop Options (dialog GENOPTIONS): the text editor's tab size
// and font, and the five program-wide preferences. Works on a copy of the
// general options; the owner takes options() when the dialog was accepted.

#include "core/settings/generaloptions.h"

#include <QDialog>
#include <functional>

class QCheckBox;
class QLineEdit;

namespace topicraft::app {

class GeneralOptionsDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int kHelpContext = 404;

    // `help` opens the program's help at a context.
    GeneralOptionsDialog(const settings::GeneralOptions& options, std::function<void(int)> help,
                         QWidget* parent = nullptr);

    const settings::GeneralOptions& options() const { return m_options; }

    // Stays open, with the range message, while the tab size is invalid.
    void accept() override;

private:
    void chooseFont();
    QCheckBox* check(int id, const QString& text, bool on);

    settings::GeneralOptions m_options;
    // Replaced by the font dialog; stored only on OK.
    settings::LogFont m_font;
    std::uint16_t m_fontPointSize;
    std::function<void(int)> m_help;
    QLineEdit* m_tabSize = nullptr;
    QCheckBox* m_restoreDesktop = nullptr;
    QCheckBox* m_noConfirmReorder = nullptr;
    QCheckBox* m_noConfirmMove = nullptr;
    QCheckBox* m_noPathInTitles = nullptr;
    QCheckBox* m_noConfirmSave = nullptr;
};

} // namespace topicraft::app
