/*
 * Offers a way to stop a running folder search. The button, Escape and the window's close button
 * all lead to reject(), which signals the wish through the message service; a plain hide() signals
 * nothing.
 */
#include "app/search/searchcancelwindow.h"

#include "app/text/qtext.h"
#include "core/base/messageservice.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace topicraft::app {

SearchCancelWindow::SearchCancelWindow(QWidget* parent) : QDialog(parent) {
    setObjectName(QString::number(kDialogId));
    setWindowTitle(QString::fromStdString(MessageService::programName()));
    // Not modal, so showing it does not block input to the other windows.
    setModal(false);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(qtext(msg::SearchCancelText), this));
    auto* cancel = new QPushButton(tr("Cancel"), this);
    cancel->setObjectName(QString::number(kCancelButton));
    layout->addWidget(cancel, 0, Qt::AlignHCenter);
    connect(cancel, &QPushButton::clicked, this, &SearchCancelWindow::reject);
}

void SearchCancelWindow::reject() {
    // The dialog result alone would not reach the search, as the window is shown without exec().
    messages().setEscape();
    QDialog::reject();
}

} // namespace topicraft::app
