/*
 * Shows and edits the options kept in a folder's header. The constructor copies the header, reads
 * the options from it and fills the controls; accept() gathers the controls back into the options
 * and stores them in the copy. Only run() touches the folder itself, after the dialog was
 * accepted, so cancelling leaves it as it was. Settings carries what the store step needs from
 * outside the header.
 */
#include "app/folder/folderoptionsdialog.h"

#include "app/options/fontchooser.h"
#include "app/options/optioncontrols.h"
#include "core/folder/folder.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace topicraft::app {

namespace {

// Control ids of the dialog, kept as object names for tests and help.
constexpr int kTitleEdit = 101, kLastPosition = 102, kFontButton = 103, kTabSizeEdit = 104,
              kOnTop = 105, kRestore = 106, kCascaded = 107, kNoPrefix = 108, kDate = 109,
              kDateTime = 110, kNoEditorOnAdd = 111, kLongDate = 112, kNoBackup = 113;

QString idName(int id) {
    return OptionControls::idName(id);
}

using Mode = folder::FolderOptions::OpenMode;
using Prefix = folder::FolderOptions::Prefix;

} // namespace

// `settings` and `help` are moved into members here, so the body must use m_settings and m_help,
// not the arguments.
FolderOptionsDialog::FolderOptionsDialog(const folder::FolderHeader& header, bool untitled,
                                         Settings settings, std::function<void(int)> help,
                                         QWidget* parent)
    : QDialog(parent), m_header(header),
      m_options(folder::FolderOptions::fromHeader(header, untitled)),
      m_settings(std::move(settings)), m_help(std::move(help)) {
    setObjectName(QStringLiteral("ZESTOPTIONS"));
    setWindowTitle(tr("Options for this ZestFolder"));
    setFont(QFont(QStringLiteral("Arial"), 10));

    m_title = new QLineEdit(QString::fromStdString(m_options.title), this);
    m_title->setObjectName(idName(kTitleEdit));
    m_title->setMaxLength(folder::FolderOptions::kTitleLength);
    // A title that may not be changed is still shown, but its field is disabled.
    m_title->setEnabled(m_options.titleEditable);
    auto* titleLabel = new QLabel(tr("Title for the &ZestFolder window:"), this);
    titleLabel->setBuddy(m_title);

    auto* editor = new QGroupBox(tr("Characteristics of topic windows:"), this);
    m_tabSize = new QLineEdit(QString::fromStdString(m_options.tabSize), editor);
    m_tabSize->setObjectName(idName(kTabSizeEdit));
    m_tabSize->setMaxLength(2);
    // Wide enough for three digits plus 12 pixels, although only two characters can be typed.
    m_tabSize->setFixedWidth(m_tabSize->fontMetrics().horizontalAdvance(QStringLiteral("000")) +
                             12);
    auto* tabLabel = new QLabel(tr("&Tabsize"), editor);
    tabLabel->setBuddy(m_tabSize);
    auto* fontButton = new QPushButton(tr("&Font..."), editor);
    fontButton->setObjectName(idName(kFontButton));
    // Qt makes push buttons in a dialog auto-default; without this, Enter could press the font
    // button instead of OK.
    fontButton->setAutoDefault(false);
    connect(fontButton, &QPushButton::clicked, this, &FolderOptionsDialog::chooseFont);
    // One group for the open modes and another for the prefixes, so that a choice in one leaves
    // the other alone.
    auto* modes = new QButtonGroup(this);
    m_cascaded = radio(kCascaded, tr("Open topics in &normal cascaded manner"),
                       m_options.openMode == Mode::Cascaded, modes);
    m_lastPosition = radio(kLastPosition, tr("Open topics at their &last customized position/size"),
                           m_options.openMode == Mode::LastPosition, modes);
    m_onTop = radio(kOnTop, tr("Open topics on to&p of previous topics"),
                    m_options.openMode == Mode::OnTop, modes);
    auto* editorLayout = new QVBoxLayout(editor);
    auto* tabRow = new QHBoxLayout;
    tabRow->addWidget(tabLabel);
    tabRow->addWidget(m_tabSize);
    tabRow->addStretch();
    tabRow->addWidget(fontButton);
    editorLayout->addLayout(tabRow);
    // The buttons were created as children of the dialog; adding them to this layout moves them
    // into the group box.
    for (QRadioButton* r : {m_cascaded, m_lastPosition, m_onTop})
        editorLayout->addWidget(r);

    auto* prefix = new QGroupBox(tr("New topic prefix:"), this);
    auto* prefixes = new QButtonGroup(this);
    m_noPrefix = radio(kNoPrefix, tr("Non&e"), m_options.prefix == Prefix::None, prefixes);
    m_date = radio(kDate, tr("&Date"), m_options.prefix == Prefix::Date, prefixes);
    // The doubled ampersand shows as a single one, and the last one makes `m` the access key:
    // "Date & time".
    m_dateTime =
        radio(kDateTime, tr("Date && ti&me"), m_options.prefix == Prefix::DateTime, prefixes);
    // Has the dialog as parent for now; prefixLayout moves it into the prefix box below.
    m_longDate = check(kLongDate, tr("&Use long date format"), m_options.longDate);
    auto* prefixLayout = new QVBoxLayout(prefix);
    auto* prefixRow = new QHBoxLayout;
    for (QRadioButton* r : {m_noPrefix, m_date, m_dateTime})
        prefixRow->addWidget(r);
    prefixRow->addStretch();
    prefixLayout->addLayout(prefixRow);
    prefixLayout->addWidget(m_longDate);

    m_restore =
        check(kRestore, tr("&Restore desktop when opening ZestFolder"), m_options.restoreDesktop);
    m_noEditorOnAdd =
        check(kNoEditorOnAdd, tr("Don't &open topic window on add topic"), m_options.noEditorOnAdd);
    m_noBackup = check(kNoBackup, tr("Don't create &backup file"), m_options.noBackup);

    QDialogButtonBox* buttons = OptionControls::buttons(this, m_help, kHelpContext);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(titleLabel);
    layout->addWidget(m_title);
    layout->addWidget(editor);
    layout->addWidget(prefix);
    for (QCheckBox* box : {m_restore, m_noEditorOnAdd, m_noBackup})
        layout->addWidget(box);
    layout->addWidget(buttons);
    // Holds the dialog at the size its layout asks for, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // A disabled field cannot take the focus, so a fixed title passes it to the tab size.
    QLineEdit* first = m_options.titleEditable ? m_title : m_tabSize;
    first->setFocus();
    first->selectAll();
}

QCheckBox* FolderOptionsDialog::check(int id, const QString& text, bool on) {
    return OptionControls::check(this, id, text, on);
}

QRadioButton* FolderOptionsDialog::radio(int id, const QString& text, bool on,
                                         QButtonGroup* group) {
    auto* button = new QRadioButton(text, this);
    button->setObjectName(idName(id));
    // The button joins its group before it is checked. All six radio buttons start with the dialog
    // as parent, and Qt makes ungrouped siblings exclusive, so checking a prefix first would
    // uncheck the open mode.
    group->addButton(button);
    button->setChecked(on);
    return button;
}

void FolderOptionsDialog::chooseFont() {
    // No control holds the font: the choice is kept in m_options and reaches the header only when
    // accept() stores the options.
    FontChooser::choose(this, m_options.font, m_options.fontPointSize);
}

// Can run several times for one dialog: m_options takes the typed values before they are checked,
// and the next OK overwrites them.
void FolderOptionsDialog::accept() {
    m_options.title = m_title->text().toStdString();
    m_options.tabSize = m_tabSize->text().toStdString();
    // Cascaded is what remains when neither of the other two is checked; the prefix below falls
    // back to None in the same way.
    m_options.openMode = m_onTop->isChecked()          ? Mode::OnTop
                         : m_lastPosition->isChecked() ? Mode::LastPosition
                                                       : Mode::Cascaded;
    m_options.prefix = m_dateTime->isChecked() ? Prefix::DateTime
                       : m_date->isChecked()   ? Prefix::Date
                                               : Prefix::None;
    m_options.longDate = m_longDate->isChecked();
    m_options.restoreDesktop = m_restore->isChecked();
    m_options.noEditorOnAdd = m_noEditorOnAdd->isChecked();
    m_options.noBackup = m_noBackup->isChecked();
    folder::FolderOptions::Field failed = folder::FolderOptions::Field::None;
    if (!m_options.store(m_header, m_settings.noRestoreFolder, m_settings.settingsFile, &failed)) {
        // store() names the refused field; anything other than the title is taken to be the tab
        // size.
        QLineEdit* field = failed == folder::FolderOptions::Field::Title ? m_title : m_tabSize;
        field->setFocus();
        field->selectAll();
        return;
    }
    // Only this base call closes the dialog and makes exec() return Accepted; the refusal above
    // returns before it.
    QDialog::accept();
}

bool FolderOptionsDialog::run(folder::Folder& folder, const Settings& settings,
                              std::function<void(int)> help, QWidget* parent) {
    // The dialog gets its own copy of the header, so the folder keeps its old options for as long
    // as the dialog is open.
    FolderOptionsDialog dialog(folder.header(), folder.untitled(), settings, std::move(help),
                               parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    folder::FolderOptions::apply(folder, dialog.header());
    return true;
}

} // namespace topicraft::app
