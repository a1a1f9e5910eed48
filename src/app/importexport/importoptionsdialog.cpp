/*
 * Edits the text import options in a modal dialog. ask loads the controls from the caller's
 * options, runs the dialog and, after OK, replaces the options with what options() reads from the
 * controls. accept stands between the two and holds the dialog open while the delimiter is empty.
 */
#include "app/importexport/importoptionsdialog.h"

#include "app/editors/qttextbuffer.h"
#include "app/options/optioncontrols.h"
#include "app/text/qtext.h"
#include "core/base/messageservice.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace topicraft::app {

ImportOptionsDialog::ImportOptionsDialog(const settings::TextImportOptions& options,
                                         QWidget* parent)
    : QDialog(parent) {
    setObjectName(OptionControls::idName(kDialogId));
    setWindowTitle(qtext(msg::ImportOptionsTitle));
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(qtext(msg::ImportDelimiterLabel), this);
    m_delimiter = new QLineEdit(QtTextBuffer::fromBytes(options.delimiterLine), this);
    m_delimiter->setObjectName(OptionControls::idName(kDelimiter));
    // One character below the size constant is the most that can be typed.
    m_delimiter->setMaxLength(settings::TextImportOptions::kDelimiterSize - 1);
    label->setBuddy(m_delimiter);
    m_join = OptionControls::check(this, kJoinLines, qtext(msg::JoinLinesLabel), options.joinLines);
    m_append = OptionControls::check(this, kAppendDuplicates, qtext(msg::AppendDuplicatesLabel),
                                     options.appendDuplicates);
    layout->addWidget(label);
    layout->addWidget(m_delimiter);
    layout->addWidget(m_join);
    layout->addWidget(m_append);
    layout->addWidget(OptionControls::buttons(this));
    // The old delimiter starts out selected and focused, so typing replaces it at once.
    m_delimiter->selectAll();
    m_delimiter->setFocus();
}

settings::TextImportOptions ImportOptionsDialog::options() const {
    settings::TextImportOptions o;
    o.delimiterLine = QtTextBuffer::toBytes(m_delimiter->text());
    o.joinLines = m_join->isChecked();
    o.appendDuplicates = m_append->isChecked();
    return o;
}

void ImportOptionsDialog::accept() {
    // The text is not trimmed: a delimiter of one space counts as present and is accepted.
    if (m_delimiter->text().isEmpty()) {
        messages().error(msg::DelimiterRequired);
        m_delimiter->setFocus();
        return;
    }
    QDialog::accept();
}

bool ImportOptionsDialog::ask(settings::TextImportOptions& options, QWidget* parent) {
    ImportOptionsDialog dialog(options, parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // The whole value is replaced, which is why options() has to fill each field this dialog
    // edits.
    options = dialog.options();
    return true;
}

} // namespace topicraft::app
