/*
 * Asks for a printout's title and its page break choice, starting from the values given. The
 * caller runs the dialog and, once it is accepted, reads both answers from the controls, which
 * live as long as the dialog.
 */
#include "app/printing/printtopicsdialog.h"

#include "app/options/optioncontrols.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace topicraft::app {

PrintTopicsDialog::PrintTopicsDialog(const QString& caption, const QString& title, bool pageBreaks,
                                     QWidget* parent)
    : QDialog(parent) {
    setObjectName(QString::number(kDialog));
    setWindowTitle(caption);
    // A title of 100 characters starts out cut to 80, the same limit that typing has.
    m_title = new QLineEdit(title.left(kMaxTitle), this);
    m_title->setObjectName(OptionControls::idName(kTitle));
    m_title->setMaxLength(kMaxTitle);
    m_title->setMinimumWidth(m_title->fontMetrics().averageCharWidth() * 50);
    // With the proposed title selected, typing replaces it at once.
    m_title->selectAll();
    auto* label = new QLabel(tr("&Title for printout:"), this);
    // Makes Alt+T, the label's mnemonic, move to the title field.
    label->setBuddy(m_title);
    m_pageBreak =
        OptionControls::check(this, kPageBreak, tr("&Page break before each topic"), pageBreaks);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(m_title);
    layout->addWidget(m_pageBreak);
    layout->addWidget(OptionControls::buttons(this));
    m_title->setFocus();
}

QString PrintTopicsDialog::title() const {
    return m_title->text();
}

bool PrintTopicsDialog::pageBreaks() const {
    return m_pageBreak->isChecked();
}

} // namespace topicraft::app
