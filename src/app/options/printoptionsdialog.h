#pragma once
// Printing Options (dialog GENPRINTDLG): margins, the look of topic titles
// and the spacing and page options of every printout. Works on a copy; the
// owner replaces the whole record with options() when it was accepted.

#include "app/options/optionfields.h"
#include "core/settings/printoptions.h"

#include <QDialog>
#include <array>
#include <functional>

class QCheckBox;
class QLineEdit;

namespace topicraft::app {

class PrintOptionsDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int kHelpContext = 405;

    PrintOptionsDialog(const settings::PrintOptions& options, std::function<void(int)> help,
                       QWidget* parent = nullptr);

    const settings::PrintOptions& options() const { return m_options; }
    QLineEdit* field(OptionFields::PrintField which) const { return m_fields[which]; }

    // Stays open on the first invalid number, which gets the focus.
    void accept() override;

private:
    QCheckBox* check(int id, const QString& text, bool on);
    QLineEdit* edit(OptionFields::PrintField which, int id, const QString& text);

    settings::PrintOptions m_options;
    std::function<void(int)> m_help;
    std::array<QLineEdit*, OptionFields::kPrintFieldCount> m_fields{};
    QCheckBox* m_underline = nullptr;
    QCheckBox* m_bold = nullptr;
    QCheckBox* m_italic = nullptr;
    QCheckBox* m_centered = nullptr;
    QCheckBox* m_noHeader = nullptr;
    QCheckBox* m_noFooter = nullptr;
    QCheckBox* m_noDateTime = nullptr;
    QCheckBox* m_noContents = nullptr;
};

} // namespace topicraft::app
