/*
 * Lets the user edit a search record through text fields and check boxes. The constructor creates
 * only the controls that mode and scope call for, so the replace controls stay null in Find mode
 * and the folder controls stay null for an editor. record() starts from the copy taken at
 * construction and overwrites just the fields whose controls were offered, so its conditions must
 * stay in step with the constructor's. Texts pass through QtTextBuffer in both directions, as the
 * record holds bytes and the fields hold QStrings.
 */
#include "app/editors/searchdialog.h"

#include "app/editors/qttextbuffer.h"
#include "app/text/qtext.h"
#include "core/base/messageservice.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace topicraft::app {

namespace {

// The record's texts hold at most 254 characters and a NUL.
constexpr int kMaxText = static_cast<int>(editing::SearchRecord::kTextField) - 1;

// The length limit is set after the text, and QLineEdit cuts what is already there to fit it.
QLineEdit* textField(int id, const std::string& bytes, QWidget* parent) {
    auto* field = new QLineEdit(QtTextBuffer::fromBytes(bytes), parent);
    field->setObjectName(QString::number(id));
    field->setMaxLength(kMaxText);
    field->setMinimumWidth(260);
    return field;
}

QCheckBox* checkBox(int id, int textId, bool on, QWidget* parent) {
    auto* box = new QCheckBox(qtext(textId), parent);
    box->setObjectName(QString::number(id));
    box->setChecked(on);
    return box;
}

} // namespace

SearchDialog::SearchDialog(Mode mode, const editing::SearchRecord& record, QWidget* parent,
                           Scope scope)
    : QDialog(parent), m_mode(mode), m_scope(scope), m_record(record) {
    const bool replace = mode == Mode::Replace;
    // Both folder scopes share the folder ids: Replace with Folder or FolderSelect is named
    // "1001", while Find with Editor is named "32528".
    const bool folder = scope != Scope::Editor;
    if (folder)
        setObjectName(QString::number(replace ? kFolderReplaceDialogId : kFolderFindDialogId));
    else
        setObjectName(QString::number(replace ? kReplaceDialogId : kFindDialogId));
    setWindowTitle(qtext(replace ? msg::ReplaceDialogTitle : msg::FindDialogTitle));

    auto* form = new QFormLayout;
    m_search = textField(kSearchTextId, record.searchText, this);
    auto* searchLabel = new QLabel(qtext(msg::SearchForLabel), this);
    searchLabel->setBuddy(m_search);
    form->addRow(searchLabel, m_search);
    if (replace) {
        m_replace = textField(kReplaceTextId, record.replaceText, this);
        auto* replaceLabel = new QLabel(qtext(msg::ReplaceWithLabel), this);
        replaceLabel->setBuddy(m_replace);
        form->addRow(replaceLabel, m_replace);
    }
    m_case = checkBox(kCaseSensitiveId, msg::CaseSensitiveLabel, record.caseSensitive, this);
    form->addRow(QString(), m_case);
    if (replace) {
        m_all = checkBox(kAllOccurrencesId, msg::AllOccurrencesLabel, record.allOccurrences, this);
        m_prompt = checkBox(kPromptId, msg::PromptOnReplaceLabel, record.promptOnReplace, this);
        form->addRow(QString(), m_all);
        form->addRow(QString(), m_prompt);
    }
    if (folder) {
        const bool select = scope == Scope::FolderSelect;
        // The box shows the opposite of the record's flag: continueFromCurrentTopic true leaves it
        // unchecked. For FolderSelect it is checked whatever the record says.
        m_fromFirst = checkBox(kFromFirstTopicId, msg::FromFirstTopicLabel,
                               select || !record.continueFromCurrentTopic, this);
        m_contents = checkBox(kAlsoContentsId, msg::AlsoContentsLabel, record.alsoContents, this);
        m_fromFirst->setEnabled(!select);
        form->addRow(QString(), m_fromFirst);
        form->addRow(QString(), m_contents);
        m_fromFirst->setVisible(!select);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    // With the old text selected, the first key typed replaces it, while OK alone repeats the last
    // search.
    m_search->selectAll();
    m_search->setFocus();
}

// Reads the controls as they stand, whether the dialog was accepted or cancelled, so the caller
// has to look at the dialog's result before using the record.
editing::SearchRecord SearchDialog::record() const {
    editing::SearchRecord r = m_record;
    // The field refuses nothing a user may type; a character without an
    // ANSI form cannot be in the text searched either, so it finds nothing.
    r.searchText = QtTextBuffer::toBytes(m_search->text());
    r.caseSensitive = m_case->isChecked();
    // These three controls exist in Replace mode only; a Find leaves the record's replace text and
    // options as they came in.
    if (m_mode == Mode::Replace) {
        r.replaceText = QtTextBuffer::toBytes(m_replace->text());
        r.allOccurrences = m_all->isChecked();
        r.promptOnReplace = m_prompt->isChecked();
    }
    if (m_scope != Scope::Editor)
        r.alsoContents = m_contents->isChecked();
    // Narrower than the test above: for FolderSelect the box is forced on, and reading it would
    // write false over a flag that may have been true.
    if (m_scope == Scope::Folder)
        r.continueFromCurrentTopic = !m_fromFirst->isChecked();
    return r;
}

} // namespace topicraft::app
