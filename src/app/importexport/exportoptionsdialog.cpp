/*
 * Edits the text export options in a modal dialog and hands them back by value. ask is the way in:
 * it builds the dialog from the caller's options, runs it, and copies options() back after OK.
 * While the dialog is open, follow keeps the dependent controls in step with the two check boxes
 * that govern them. accept tests the same options() the caller will receive, so what was checked
 * is what is returned.
 */
#include "app/importexport/exportoptionsdialog.h"

#include "app/editors/qttextbuffer.h"
#include "app/options/optioncontrols.h"
#include "app/text/qtext.h"
#include "core/folder/textexport.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace topicraft::app {

namespace {

// The text limit is size - 1, so a size of 4 admits three characters.
QLineEdit* field(QWidget* parent, int id, const std::string& bytes, int size) {
    auto* edit = new QLineEdit(QtTextBuffer::fromBytes(bytes), parent);
    edit->setObjectName(OptionControls::idName(id));
    edit->setMaxLength(size - 1);
    return edit;
}

} // namespace

ExportOptionsDialog::ExportOptionsDialog(const settings::TextExportOptions& options,
                                         QWidget* parent)
    : QDialog(parent) {
    using Options = settings::TextExportOptions;
    setObjectName(OptionControls::idName(kDialogId));
    setWindowTitle(qtext(msg::ExportOptionsTitle));
    m_delimiter = field(this, kDelimiter, options.delimiterLine, Options::kDelimiterSize);
    m_break =
        OptionControls::check(this, kBreakLines, qtext(msg::BreakLinesLabel), options.breakLines);
    m_column = field(this, kBreakColumn, options.breakColumn, Options::kBreakColumnSize);
    m_noName = OptionControls::check(this, kNoTopicName, qtext(msg::NoTopicNameLabel),
                                     options.noTopicName);
    m_blank = OptionControls::check(this, kBlankLines, qtext(msg::BlankLinesLabel),
                                    options.blankLinesAroundName);
    m_dashes =
        OptionControls::check(this, kDashes, qtext(msg::DashesLabel), options.dashesAfterName);

    auto* form = new QFormLayout;
    auto* label = new QLabel(qtext(msg::ExportDelimiterLabel), this);
    label->setBuddy(m_delimiter);
    form->addRow(label, m_delimiter);
    form->addRow(m_break, m_column);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_noName);
    layout->addWidget(m_blank);
    layout->addWidget(m_dashes);
    layout->addWidget(OptionControls::buttons(this));
    // The signals are connected after the boxes have their starting state, so the direct call to
    // follow is what brings the other controls in line with it. Options that arrive with
    // noTopicName set and a delimiter of "----" therefore open with that field already empty.
    connect(m_break, &QCheckBox::toggled, this, &ExportOptionsDialog::follow);
    connect(m_noName, &QCheckBox::toggled, this, &ExportOptionsDialog::follow);
    follow();
}

// Clearing is one-way: unticking the box enables the three controls again but does not bring back
// their earlier contents. The column is merely disabled, so its text survives switching line
// breaking off and on.
void ExportOptionsDialog::follow() {
    const bool names = !m_noName->isChecked();
    if (!names) {
        m_delimiter->clear();
        m_blank->setChecked(false);
        m_dashes->setChecked(false);
    }
    m_delimiter->setEnabled(names);
    m_blank->setEnabled(names);
    m_dashes->setEnabled(names);
    m_column->setEnabled(m_break->isChecked());
}

// Disabled controls are read as well, so a column typed earlier is returned even when breakLines
// is false.
settings::TextExportOptions ExportOptionsDialog::options() const {
    settings::TextExportOptions o;
    o.delimiterLine = QtTextBuffer::toBytes(m_delimiter->text());
    o.breakLines = m_break->isChecked();
    o.breakColumn = QtTextBuffer::toBytes(m_column->text());
    o.noTopicName = m_noName->isChecked();
    o.blankLinesAroundName = m_blank->isChecked();
    o.dashesAfterName = m_dashes->isChecked();
    return o;
}

void ExportOptionsDialog::accept() {
    // On refusal the base accept is skipped, which keeps the dialog open with the typed values in
    // place.
    if (!folder::checkBreakColumn(options())) {
        m_column->setFocus();
        return;
    }
    QDialog::accept();
}

bool ExportOptionsDialog::ask(settings::TextExportOptions& options, QWidget* parent) {
    ExportOptionsDialog dialog(options, parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // Reached after OK alone, so a cancelled dialog leaves the caller's options as they were.
    options = dialog.options();
    return true;
}

} // namespace topicraft::app
