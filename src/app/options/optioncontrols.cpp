/*
 * Builds the check boxes and button rows of the option dialogs and names each control after its
 * id, so that 998 becomes the object name "998". The row with Help extends the plain OK and Cancel
 * row, so both kinds of dialog close the same way.
 */
#include "app/options/optioncontrols.h"

#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>

namespace topicraft::app {

QString OptionControls::idName(int id) {
    return QString::number(id);
}

QCheckBox* OptionControls::check(QWidget* parent, int id, const QString& text, bool on) {
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(idName(id));
    box->setChecked(on);
    return box;
}

QDialogButtonBox* OptionControls::buttons(QDialog* dialog) {
    auto* buttons = new QDialogButtonBox(dialog);
    QPushButton* ok = buttons->addButton(QDialog::tr("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(idName(kOk));
    ok->setDefault(true);
    buttons->addButton(QDialog::tr("Cancel"), QDialogButtonBox::RejectRole)
        ->setObjectName(idName(kCancel));
    // accept() and reject() are virtual, so a dialog's override, with its checks, runs even though
    // the base class is named here.
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}

QDialogButtonBox* OptionControls::buttons(QDialog* dialog, std::function<void(int)> help,
                                          int helpContext) {
    QDialogButtonBox* box = buttons(dialog);
    box->addButton(QDialog::tr("Help"), QDialogButtonBox::HelpRole)->setObjectName(idName(kHelp));
    // The connection owns the function, and with the dialog as its context it ends when the dialog
    // does.
    QObject::connect(box, &QDialogButtonBox::helpRequested, dialog,
                     [help = std::move(help), helpContext] {
                         if (help)
                             help(helpContext);
                     });
    return box;
}

} // namespace topicraft::app
