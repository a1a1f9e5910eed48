/*
 * Builds one dialog for two purposes and takes its controls back into a copy of the caller's
 * option record. The mode picks the title, the explanation and the help number, and decides
 * whether the font, smart build and tag controls are enabled. The constructor loads the controls
 * from m_record; accept checks the tags, stores the controls in m_record and closes, after which
 * the caller reads record(). The caller's own record is not touched, so a cancelled dialog needs
 * no undoing.
 */
#include "app/helpresults/rtfprintdialog.h"

#include "app/options/optioncontrols.h"
#include "app/text/qtext.h"
#include "core/base/ansi.h"
#include "core/base/messageservice.h"
#include "core/helpgen/analysis/tags.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <QValidator>

namespace topicraft::app {

namespace {

QString idName(int id) {
    return OptionControls::idName(id);
}

// Typed letters become capitals, as the tags are kept.
class UpperCaseValidator : public QValidator {
public:
    using QValidator::QValidator;
    // Rewrites the text in place and accepts whatever was typed; whether the tags are valid is
    // decided in accept, when the whole list is there.
    State validate(QString& input, int&) const override {
        input = input.toUpper();
        return Acceptable;
    }
};

} // namespace

RtfPrintDialog::RtfPrintDialog(Mode mode, const helpgen::HelpGenOptions& record,
                               std::function<void(int)> help, QWidget* parent)
    : QDialog(parent), m_mode(mode), m_record(record) {
    const bool exporting = mode == Mode::Export;
    setObjectName(QStringLiteral("RTFPRINT"));
    setWindowTitle(exporting ? tr("Export selected topics as non-help RTF")
                             : qtext(msg::MissingHelpTopicCaption));

    auto* picture = new QToolButton(this);
    // Controls are named after their numeric ids, so each can be found by its number.
    picture->setObjectName(idName(kPicture));
    picture->setIcon(style()->standardIcon(QStyle::SP_MessageBoxInformation));
    picture->setIconSize(QSize(32, 32));
    picture->setAutoRaise(true);
    picture->setFocusPolicy(Qt::NoFocus);
    // Message texts carry CR LF line ends, which are reduced to LF for the label.
    auto* explanation =
        new QLabel(qtext(exporting ? msg::RtfExportExplanation : msg::MissingHelpTopicExplanation)
                       .replace(QLatin1String("\r\n"), QLatin1String("\n")),
                   this);
    explanation->setWordWrap(true);
    explanation->setMinimumWidth(explanation->fontMetrics().averageCharWidth() * 60);

    auto* fonts = new QGroupBox(tr("Font/tabsize to use:"), this);
    auto* fontGroup = new QButtonGroup(this);
    m_standardFont = new QRadioButton(tr("&MS Sans Serif/tab 0.5\""), fonts);
    m_standardFont->setObjectName(idName(kStandardFont));
    m_folderFont = new QRadioButton(tr("The &Folder's Font"), fonts);
    m_folderFont->setObjectName(idName(kFolderFont));
    // The group is exclusive: checking one radio clears the other, so accept finds exactly one of
    // them checked.
    fontGroup->addButton(m_standardFont);
    fontGroup->addButton(m_folderFont);
    // The build follows the first radio; a record with neither set reads as
    // the folder's font, and so it is shown.
    (m_record.fontStandard ? m_standardFont : m_folderFont)->setChecked(true);
    auto* fontLayout = new QVBoxLayout(fonts);
    fontLayout->addWidget(m_standardFont);
    fontLayout->addWidget(m_folderFont);

    m_smart = OptionControls::check(this, kSmartBuild, tr("&Use smart build"), m_record.smartBuild);
    m_tags = new QLineEdit(qtext(m_record.tagList), this);
    m_tags->setObjectName(idName(kTagEdit));
    // The limit is one below the size constant, so a size of 10 would admit 9 characters.
    m_tags->setMaxLength(static_cast<int>(helpgen::HelpGenOptions::kTagListSize) - 1);
    m_tags->setValidator(new UpperCaseValidator(m_tags));
    auto* tagLabel = new QLabel(tr("Selectively generate by &using tag(s): "), this);
    tagLabel->setObjectName(idName(kTagLabel));
    tagLabel->setBuddy(m_tags);
    // In the missing-topics mode these controls still show the record's values but can't be
    // changed.
    for (QWidget* w : {static_cast<QWidget*>(fonts), static_cast<QWidget*>(m_smart),
                       static_cast<QWidget*>(m_tags), static_cast<QWidget*>(tagLabel)})
        w->setEnabled(exporting);

    QDialogButtonBox* buttons = OptionControls::buttons(
        this, std::move(help), exporting ? kExportHelp : kMissingHelpTopicsHelp);

    auto* top = new QHBoxLayout;
    top->addWidget(picture, 0, Qt::AlignTop);
    top->addWidget(explanation, 1);
    auto* tagRow = new QHBoxLayout;
    tagRow->addWidget(tagLabel);
    tagRow->addWidget(m_tags, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(fonts);
    layout->addWidget(m_smart);
    layout->addLayout(tagRow);
    layout->addWidget(buttons);
}

// In the missing-topics mode OK just closes the dialog and leaves m_record as it was passed in.
void RtfPrintDialog::accept() {
    if (m_mode == Mode::Export) {
        std::string typed, bad;
        helpgen::TagListResult tags;
        // Text that can't be converted to ANSI is reported as a bad tag too, so both failures
        // share the message and the return to the field below.
        if (!ansi::fromUtf8(m_tags->text().trimmed().toStdString(), typed, &bad))
            tags.badTag = bad;
        else
            tags = helpgen::normalizeTagList(typed);
        if (tags.badTag) {
            messages().error(msg::InvalidTag, ansi::toUtf8(*tags.badTag),
                             static_cast<int>(helpgen::kMaxTagLength));
            m_tags->setFocus();
            m_tags->selectAll();
            return;
        }
        // The record is written after the tag check has passed, so a refused OK leaves it whole. A
        // record that came in with both font flags false leaves with fontFolder true, because the
        // constructor checked that radio.
        m_record.fontStandard = m_standardFont->isChecked();
        m_record.fontFolder = m_folderFont->isChecked();
        m_record.smartBuild = m_smart->isChecked();
        m_record.tagList = tags.stored;
        // Shows the normalized list in place of the typed one, so that the field and the record
        // agree.
        m_tags->setText(qtext(tags.stored));
    }
    QDialog::accept();
}

} // namespace topicraft::app
