/*
 * Moves the topic list's selection while the user types and opens the selected topic on OK. The
 * dialog keeps no match of its own: selectMatch() leaves its result in the list's selection, and
 * accept() looks there to decide whether there is something to open. The list is held through a
 * QPointer and tested before use in both.
 */
#include "app/editors/searchtopicdialog.h"

#include "app/editors/topiclistitemmodel.h"
#include "app/editors/topiclistview.h"
#include "app/text/qtext.h"
#include "core/base/ansi.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace topicraft::app {

namespace {
QString idName(int id) {
    return QString::number(id);
}
} // namespace

SearchTopicDialog::SearchTopicDialog(TopicListView& list, std::function<void(int)> help)
    : QDialog(&list, Qt::Dialog), m_list(&list), m_help(std::move(help)),
      m_text(new QLineEdit(this)) {
    setObjectName(idName(kDialogId));
    // The dialog deletes itself once closed, so it must be created with new, and a caller that
    // keeps a pointer needs one that notices the deletion.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    setWindowTitle(qtext(msg::SelectTopicTitle));
    m_text->setObjectName(idName(kTextId));
    m_text->setMaxLength(kMaxText);
    m_text->setMinimumWidth(260);
    auto* label = new QLabel(qtext(msg::SelectTopicLabel), this);
    label->setBuddy(m_text);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(tr("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(idName(kOk));
    ok->setDefault(true);
    buttons->addButton(tr("Cancel"), QDialogButtonBox::RejectRole)->setObjectName(idName(kCancel));
    buttons->addButton(tr("Help"), QDialogButtonBox::HelpRole)->setObjectName(idName(kHelp));
    connect(buttons, &QDialogButtonBox::accepted, this, &SearchTopicDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(buttons, &QDialogButtonBox::helpRequested, this, [this] {
        if (m_help)
            m_help(kHelpContext);
    });
    connect(m_text, &QLineEdit::textChanged, this, &SearchTopicDialog::selectMatch);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(m_text);
    layout->addWidget(buttons);
    m_text->setFocus();
}

void SearchTopicDialog::selectMatch(const QString& text) {
    if (!m_list)
        return;
    // Cleared before the search, so that a text without a match leaves nothing selected and OK
    // then opens nothing.
    m_list->selectionModel()->clearSelection();
    std::string ansiText;
    // A character without an ANSI form is in no topic name: nothing matches.
    if (!ansi::fromUtf8(text.toStdString(), ansiText))
        return;
    const int row = m_list->items().findPrefix(ansiText);
    if (row >= 0)
        m_list->selectOnlyAtTop(row);
}

void SearchTopicDialog::accept() {
    // Decided before the box closes, but acted on afterwards, so the box is already gone from view
    // when the topic opens. An empty text opens nothing, even if a row is selected.
    const bool open = m_list && !m_text->text().isEmpty() && !m_list->selectedRows().empty();
    QDialog::accept();
    if (open)
        m_list->requestOpen();
}

} // namespace topicraft::app
