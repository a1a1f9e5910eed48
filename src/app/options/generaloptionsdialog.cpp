/*
 * Builds the dialog from a copy of the general options and writes the controls back into that copy
 * on OK. The checks and texts of the tab size come from OptionFields, the check boxes and the
 * button row from OptionControls, and the font from FontChooser. The font has working members of
 * its own, since no control here holds it between the font dialog and OK. accept() validates first
 * and stores afterwards, so a refused OK leaves the options as they were.
 */
#include "app/options/generaloptionsdialog.h"

#include "app/options/fontchooser.h"
#include "app/options/optioncontrols.h"
#include "app/options/optionfields.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace topicraft::app {

namespace {

// Control ids of the dialog, kept as object names for tests and help.
constexpr int kFontButton = 101, kTabSizeEdit = 102, kRestoreDesktop = 103, kNoConfirmReorder = 104,
              kNoConfirmMove = 105, kNoPathInTitles = 106, kNoConfirmSave = 107;

QString idName(int id) {
    return OptionControls::idName(id);
}

} // namespace

GeneralOptionsDialog::GeneralOptionsDialog(const settings::GeneralOptions& options,
                                           std::function<void(int)> help, QWidget* parent)
    : QDialog(parent), m_options(options), m_font(options.editorFont),
      m_fontPointSize(options.editorFontPointSize), m_help(std::move(help)) {
    setObjectName(QStringLiteral("GENOPTIONS"));
    setWindowTitle(tr("General Desktop Options"));
    setFont(QFont(QStringLiteral("Arial"), 10));

    auto* editor = new QGroupBox(tr("Options for text file editor:"), this);
    auto* tabLabel = new QLabel(tr("&Tabsize:"), editor);
    m_tabSize = new QLineEdit(
        QString::fromStdString(OptionFields::tabSizeText(options.editorTabSize)), editor);
    m_tabSize->setObjectName(idName(kTabSizeEdit));
    m_tabSize->setMaxLength(OptionFields::kTabSizeLength);
    // Wide enough for three digits and 12 pixels of frame, though only two characters can be
    // typed.
    m_tabSize->setFixedWidth(m_tabSize->fontMetrics().horizontalAdvance(QStringLiteral("000")) +
                             12);
    tabLabel->setBuddy(m_tabSize);
    auto* fontButton = new QPushButton(tr("&Font..."), editor);
    fontButton->setObjectName(idName(kFontButton));
    // QDialog makes its push buttons auto-default, and Enter would then open the font dialog while
    // this one has the focus. Without it Enter stays with OK.
    fontButton->setAutoDefault(false);
    connect(fontButton, &QPushButton::clicked, this, &GeneralOptionsDialog::chooseFont);
    auto* editorRow = new QHBoxLayout(editor);
    editorRow->addWidget(tabLabel);
    editorRow->addWidget(m_tabSize);
    editorRow->addStretch();
    editorRow->addWidget(fontButton);

    auto* general = new QGroupBox(tr("General Preferences:"), this);
    auto* checks = new QVBoxLayout(general);
    m_restoreDesktop =
        check(kRestoreDesktop, tr("&Restore desktop on startup"), options.restoreDesktop);
    m_noConfirmReorder =
        check(kNoConfirmReorder, tr("&No confirm for reorder-topics"), options.noConfirmReorder);
    m_noConfirmMove =
        check(kNoConfirmMove, tr("No confirm for &move to another QXN"), options.noConfirmMove);
    m_noPathInTitles =
        check(kNoPathInTitles, tr("No path in folder window &titles"), options.noPathInTitles);
    m_noConfirmSave = check(kNoConfirmSave, tr("No confirm for &saving changed topics"),
                            options.noConfirmSaveTopics);
    // check() makes the boxes children of the dialog; adding them to this layout moves them into
    // the group box. The order of the list is the order on screen.
    for (QCheckBox* box :
         {m_restoreDesktop, m_noConfirmReorder, m_noConfirmMove, m_noPathInTitles, m_noConfirmSave})
        checks->addWidget(box);

    // The row gets its own copy of the help function.
    QDialogButtonBox* buttons = OptionControls::buttons(this, m_help, kHelpContext);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(editor);
    layout->addWidget(general);
    layout->addWidget(buttons);
    // The window keeps to the size its contents ask for, and the user can't resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    m_tabSize->setFocus();
    m_tabSize->selectAll();
}

QCheckBox* GeneralOptionsDialog::check(int id, const QString& text, bool on) {
    return OptionControls::check(this, id, text, on);
}

// The result needs no test: choose() leaves both members alone on a cancel. A font chosen here is
// still dropped if this dialog is cancelled later.
void GeneralOptionsDialog::chooseFont() {
    FontChooser::choose(this, m_font, m_fontPointSize);
}

void GeneralOptionsDialog::accept() {
    // readTabSize() has already reported a bad value, so what is left is to put the caret back on
    // it. Nothing may be stored before this check.
    const auto tabSize = OptionFields::readTabSize(m_tabSize->text().toStdString());
    if (!tabSize) {
        m_tabSize->setFocus();
        m_tabSize->selectAll();
        return;
    }
    // The cast is covered by the range check in readTabSize().
    m_options.editorTabSize = static_cast<std::uint16_t>(*tabSize);
    m_options.editorFont = m_font;
    m_options.editorFontPointSize = m_fontPointSize;
    m_options.restoreDesktop = m_restoreDesktop->isChecked();
    m_options.noConfirmReorder = m_noConfirmReorder->isChecked();
    m_options.noConfirmMove = m_noConfirmMove->isChecked();
    m_options.noPathInTitles = m_noPathInTitles->isChecked();
    m_options.noConfirmSaveTopics = m_noConfirmSave->isChecked();
    // Comes last, since it ends the dialog and the owner may read options() from then on.
    QDialog::accept();
}

} // namespace topicraft::app
