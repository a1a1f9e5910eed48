/*
 * Shows a folder's help options, checks and stores them on OK, and runs the build while the dialog
 * stays open. The constructor fills the controls from the stored options; accept() reads them back
 * into a copy, has the texts checked, stores the result and starts a HelpBuildSession. The dialog
 * then closes either at the end of accept() or, if a compiler is waited for, in buildFinished().
 * In between, m_building keeps a second OK out and makes reject() act on the progress window
 * instead of closing the dialog.
 */
#include "app/helpgen/helpgendialog.h"

#include "app/helpgen/helpbuildsession.h"
#include "app/helpgen/helpprogresswindow.h"
#include "app/options/optioncontrols.h"
#include "core/base/ansi.h"
#include "core/base/messageservice.h"
#include "core/folder/folder.h"
#include "core/helpgen/analysis/helpgendialogrules.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <QValidator>

namespace topicraft::app {

namespace {

QString idName(int id) {
    return OptionControls::idName(id);
}

// The record keeps ANSI bytes: a character without an ANSI form is not
// taken at all, and the tag edit turns letters into capitals as they come.
class AnsiValidator : public QValidator {
public:
    AnsiValidator(bool upper, QObject* parent) : QValidator(parent), m_upper(upper) {}
    // There is no Intermediate answer: text either converts as a whole or the keystroke is
    // refused. The capitals are written back into `input`, which the line edit takes over, so
    // "abc" typed in the tag edit appears as "ABC".
    State validate(QString& input, int&) const override {
        if (m_upper)
            input = input.toUpper();
        std::string bytes;
        return ansi::fromUtf8(input.toStdString(), bytes) ? Acceptable : Invalid;
    }

private:
    bool m_upper;
};

QString shown(const std::string& ansiText) {
    return QString::fromStdString(ansi::toUtf8(ansiText));
}

// The inverse of shown(). The result of the conversion is not looked at, because the validator
// lets only convertible text be typed.
std::string typed(const QLineEdit* edit) {
    std::string bytes;
    ansi::fromUtf8(edit->text().toStdString(), bytes);
    return bytes;
}

QLineEdit* lineEdit(QWidget* parent, int id, int maxLength, const std::string& text, bool upper) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(idName(id));
    edit->setMaxLength(maxLength);
    // The edit is the validator's parent and deletes it.
    edit->setValidator(new AnsiValidator(upper, edit));
    edit->setText(shown(text));
    return edit;
}

void focusAndSelect(QLineEdit* edit) {
    edit->setFocus();
    edit->selectAll();
}

} // namespace

HelpGenDialog::HelpGenDialog(folder::Folder& folder, HelpGenEnvironment environment,
                             QWidget* parent)
    : QDialog(parent), m_folder(folder), m_environment(std::move(environment)),
      m_options(helpgen::storedHelpGenOptions(folder)) {
    setObjectName(QStringLiteral("HELPGEN"));
    setWindowTitle(tr("Help Generation Options"));
    setFont(QFont(QStringLiteral("Arial"), 10));
    const helpgen::HelpGenOptions& o = m_options;

    m_title = lineEdit(this, kTitle, static_cast<int>(helpgen::HelpGenOptions::kTitleSize - 1),
                       o.title, false);
    auto* titleLabel = new QLabel(tr("&Title for Help window:"), this);
    titleLabel->setBuddy(m_title);
    m_copyright =
        lineEdit(this, kCopyright, static_cast<int>(helpgen::HelpGenOptions::kCopyrightSize - 1),
                 o.copyright, false);
    auto* copyrightLabel = new QLabel(tr("Your &Copyright notice to appear in about box:"), this);
    copyrightLabel->setBuddy(m_copyright);

    auto* fonts = new QGroupBox(tr("Font/tabsize to use:"), this);
    auto* fontGroup = new QButtonGroup(this);
    m_fontStandard = new QRadioButton(tr("&MS Sans Serif/tab 0.5\""), fonts);
    m_fontStandard->setObjectName(idName(kFontStandard));
    m_fontFolder = new QRadioButton(tr("The &Folder's Font"), fonts);
    m_fontFolder->setObjectName(idName(kFontFolder));
    fontGroup->addButton(m_fontStandard);
    fontGroup->addButton(m_fontFolder);
    // The standard font wins if the record has both flags set: the first button is checked and the
    // second is not, and readControls() then writes true and false. With neither flag set, neither
    // button is checked.
    m_fontStandard->setChecked(o.fontStandard);
    m_fontFolder->setChecked(!o.fontStandard && o.fontFolder);
    auto* fontLayout = new QHBoxLayout(fonts);
    fontLayout->addWidget(m_fontStandard);
    fontLayout->addWidget(m_fontFolder);

    m_compress = check(kCompress, tr("Compre&ss Help file"), o.compress);
    m_cdRom = check(kCdRom, tr("&Optimize for CD ROM"), o.optimizeCdRom);
    m_removeBrowse = check(kRemoveBrowse, tr("Remove &browse buttons"), o.removeBrowse);
    m_keepHpj = check(kKeepHpj, tr("&Don't overwrite HPJ"), o.keepHpj);
    m_noWait = check(kNoWait, tr("&No wait for compilation"), o.noWait);
    m_smartBuild = check(kSmartBuild, tr("&Use smart build"), o.smartBuild);

    auto* advanced =
        new QGroupBox(tr("Advanced options: (Use only if you understand them!)"), this);
    m_tags = lineEdit(advanced, kTags, static_cast<int>(helpgen::HelpGenOptions::kTagListSize - 1),
                      o.tagList, true);
    auto* tagLabel = new QLabel(tr("Selectively generate by &using tag(s): "), advanced);
    tagLabel->setBuddy(m_tags);
    m_justRtf = check(kJustRtf, tr("&Just create RTF... files"), o.justRtf);
    m_justCompile = check(kJustCompile, tr("Just run the &Help Compiler"), o.justCompile);
    m_generateInc = check(
        kGenerateInc, tr("Also &generate the Include file containing Context Ids"), o.generateInc);
    // check() creates the boxes as children of the dialog, so they are moved into the group before
    // its layout takes them. box() still finds them there, since findChild() searches all levels.
    for (QCheckBox* b : {m_justRtf, m_justCompile, m_generateInc})
        b->setParent(advanced);
    auto* advancedLayout = new QGridLayout(advanced);
    advancedLayout->addWidget(tagLabel, 0, 0);
    advancedLayout->addWidget(m_tags, 0, 1);
    advancedLayout->addWidget(m_justRtf, 1, 0);
    advancedLayout->addWidget(m_justCompile, 1, 1);
    advancedLayout->addWidget(m_generateInc, 2, 0, 1, 2);

    QDialogButtonBox* buttons = OptionControls::buttons(this, m_environment.help, kHelpContext);
    // The buttons are looked up by object name and kept, because setButtonsEnabled() switches them
    // around a build.
    m_ok = buttons->findChild<QPushButton*>(idName(OptionControls::kOk));
    m_cancel = buttons->findChild<QPushButton*>(idName(OptionControls::kCancel));

    auto* boxes = new QGridLayout;
    boxes->addWidget(m_compress, 0, 0);
    boxes->addWidget(m_cdRom, 0, 1);
    boxes->addWidget(m_removeBrowse, 1, 0);
    boxes->addWidget(m_keepHpj, 1, 1);
    boxes->addWidget(m_noWait, 2, 0);
    boxes->addWidget(m_smartBuild, 2, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(titleLabel);
    layout->addWidget(m_title);
    layout->addWidget(copyrightLabel);
    layout->addWidget(m_copyright);
    layout->addWidget(fonts);
    layout->addLayout(boxes);
    layout->addWidget(advanced);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Called once by hand for the stored state, since the connections below react only to later
    // changes.
    applyShortcutRules();
    connect(m_justRtf, &QCheckBox::toggled, this, &HelpGenDialog::applyShortcutRules);
    connect(m_justCompile, &QCheckBox::toggled, this, &HelpGenDialog::applyShortcutRules);
    // A click, not the state the record brought.
    connect(m_keepHpj, &QCheckBox::clicked, this, &HelpGenDialog::keepHpjToggled);
    focusAndSelect(m_title);
}

HelpGenDialog::~HelpGenDialog() = default;

QCheckBox* HelpGenDialog::check(int id, const QString& text, bool on) {
    return OptionControls::check(this, id, text, on);
}

// Null if no check box has this id. The type matters as well as the name: the progress window is a
// child of this dialog and reuses some of the ids, such as 103, for its own widgets.
QCheckBox* HelpGenDialog::box(int id) const {
    return findChild<QCheckBox*>(idName(id));
}

// The same search for line edits: 101 finds the title and not the progress window's phase line,
// which is a QLabel with the same name.
QLineEdit* HelpGenDialog::edit(int id) const {
    return findChild<QLineEdit*>(idName(id));
}

// Reads the two shortcut boxes, lets the core settle which states go together, and writes the
// answer back to the controls.
void HelpGenDialog::applyShortcutRules() {
    const helpgen::ShortcutBoxes b =
        helpgen::settleShortcutBoxes(m_justRtf->isChecked(), m_justCompile->isChecked());
    // setChecked() would emit toggled and call this method again in the middle of the update, so
    // both boxes are silent until it returns.
    const QSignalBlocker blockRtf(m_justRtf), blockCompile(m_justCompile);
    m_justRtf->setChecked(b.justRtf);
    m_justCompile->setChecked(b.justCompile);
    m_justRtf->setEnabled(b.justRtfEnabled);
    m_justCompile->setEnabled(b.justCompileEnabled);
    // Only the enabled state changes here. A checked box stays checked while disabled, and
    // readControls() still reads it as true.
    m_generateInc->setEnabled(b.incEnabled);
}

// Only switching the option on brings the warning. The box stays checked whatever happens in the
// message.
void HelpGenDialog::keepHpjToggled(bool on) {
    if (!on)
        return;
    const std::string program = MessageService::programName();
    messages().warning(msg::HpjManagedWarning, program, program,
                       std::string(StringTable::text(msg::HpjOtherMethods)));
}

void HelpGenDialog::readControls(helpgen::HelpGenOptions& o) const {
    o.fontStandard = m_fontStandard->isChecked();
    o.fontFolder = m_fontFolder->isChecked();
    o.compress = m_compress->isChecked();
    o.optimizeCdRom = m_cdRom->isChecked();
    o.removeBrowse = m_removeBrowse->isChecked();
    o.justRtf = m_justRtf->isChecked();
    o.justCompile = m_justCompile->isChecked();
    o.generateInc = m_generateInc->isChecked();
    o.noWait = m_noWait->isChecked();
    o.smartBuild = m_smartBuild->isChecked();
    o.keepHpj = m_keepHpj->isChecked();
}

void HelpGenDialog::setButtonsEnabled(bool on) {
    m_ok->setEnabled(on);
    m_cancel->setEnabled(on);
}

void HelpGenDialog::accept() {
    // The build serves the event loop, so another accept() can arrive while the first is still
    // inside run().
    if (m_building)
        return;
    // Work goes on in a copy: if a text is refused, m_options and the folder keep what they had
    // and the dialog stays open.
    helpgen::HelpGenOptions o = m_options;
    readControls(o);
    const std::string title = typed(m_title), copyright = typed(m_copyright), tags = typed(m_tags);
    switch (helpgen::acceptTypedTexts({title, copyright, tags}, o)) {
    case helpgen::RefusedField::Title:
        focusAndSelect(m_title);
        return;
    case helpgen::RefusedField::Tags:
        focusAndSelect(m_tags);
        return;
    case helpgen::RefusedField::None:
        break;
    }
    // Shows the tag list as the options now hold it, which need not be what was typed.
    m_tags->setText(shown(o.tagList));
    m_options = o;
    helpgen::storeHelpGenOptions(m_folder, o);

    setButtonsEnabled(false);
    // Set before run(), because events handled during the build may call reject(), which has to
    // find the flag already true.
    m_building = true;
    m_session = std::make_unique<HelpBuildSession>(m_folder, o, m_environment, this);
    m_session->setFinishedHandler(
        [this](helpgen::CompileOutcome outcome) { buildFinished(outcome); });
    const HelpBuildSession::Result result = m_session->run();
    // The dialog stays open with OK and Cancel disabled, and m_building stays true until
    // buildFinished() is called.
    if (result == HelpBuildSession::Result::Waiting)
        return;
    m_building = false;
    setButtonsEnabled(true);
    // The build may have changed the record (a Windows compiler forces no
    // wait); what the folder keeps now is what the next dialog shows.
    m_options = helpgen::storedHelpGenOptions(m_folder);
    done(result == HelpBuildSession::Result::Finished ? Accepted : Rejected);
}

// Called from inside the session's compilationFinished(), so m_session must not be destroyed here:
// control still returns into it.
void HelpGenDialog::buildFinished(helpgen::CompileOutcome outcome) {
    m_outcome = outcome;
    m_building = false;
    setButtonsEnabled(true);
    // Only a created help file closes the dialog as accepted; any other outcome makes run() return
    // false.
    done(outcome == helpgen::CompileOutcome::Created ? Accepted : Rejected);
}

// During a build this never closes the dialog itself. It passes the request on, and the dialog
// closes when the build's end leads to done().
void HelpGenDialog::reject() {
    if (!m_building) {
        QDialog::reject();
        return;
    }
    // Escape, or the program being ended from outside, while OK and Cancel
    // are disabled: the build ends as its visible buttons would end it.
    if (HelpProgressWindow* progress = m_session ? m_session->progressWindow() : nullptr)
        progress->reject();
}

// The dialog lives on the stack for the length of exec(), and its session and progress window go
// with it. Pressing OK is not enough for true: a failed build closes the dialog as rejected.
bool HelpGenDialog::run(folder::Folder& folder, const HelpGenEnvironment& environment,
                        QWidget* parent) {
    HelpGenDialog dialog(folder, environment, parent);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace topicraft::app
