/*
 * Lays out the printing options and moves them between the controls and a copy of the record. The
 * eight numeric edits are kept in m_fields under their PrintField value, the index OptionFields
 * also uses for its texts, so filling, reading and finding a bad field need no list of names. The
 * constructor creates the edits empty and fills them in one pass. accept() reads the numbers
 * first, then the check boxes, and replaces the stored options only when all numbers are valid.
 */
#include "app/options/printoptionsdialog.h"

#include "app/options/optioncontrols.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace topicraft::app {

namespace {

// Unique within this dialog only: 104 is the bold box here and the reorder box in the general
// options.
constexpr int kUnderline = 103, kBold = 104, kItalic = 105, kLinesBefore = 106, kLinesAfter = 107,
              kKeepLines = 108, kSpacingLines = 109, kLeftMargin = 110, kRightMargin = 111,
              kTopMargin = 112, kBottomMargin = 113, kNoDateTime = 114, kNoHeader = 115,
              kNoFooter = 116, kNoContents = 117, kCentered = 118;

QString idName(int id) {
    return OptionControls::idName(id);
}

} // namespace

PrintOptionsDialog::PrintOptionsDialog(const settings::PrintOptions& options,
                                       std::function<void(int)> help, QWidget* parent)
    : QDialog(parent), m_options(options), m_help(std::move(help)) {
    using F = OptionFields;
    setObjectName(QStringLiteral("GENPRINTDLG"));
    setWindowTitle(tr("Printing Options"));
    setFont(QFont(QStringLiteral("Arial"), 10));

    auto* margins = new QGroupBox(tr("Margins (inches):"), this);
    auto* marginGrid = new QFormLayout(margins);
    // edit() enters each field in m_fields as it creates it; the texts follow further down, once
    // all eight exist.
    marginGrid->addRow(tr("&Left margin:"), edit(F::LeftMargin, kLeftMargin, {}));
    marginGrid->addRow(tr("&Right margin:"), edit(F::RightMargin, kRightMargin, {}));
    marginGrid->addRow(tr("&Top margin:"), edit(F::TopMargin, kTopMargin, {}));
    marginGrid->addRow(tr("Botto&m margin:"), edit(F::BottomMargin, kBottomMargin, {}));

    auto* title = new QGroupBox(tr("Topic title:"), this);
    auto* titleGrid = new QGridLayout(title);
    m_underline = check(kUnderline, tr("Underline"), options.titleUnderline);
    m_bold = check(kBold, tr("&Bold"), options.titleBold);
    m_italic = check(kItalic, tr("Italic"), options.titleItalic);
    m_centered = check(kCentered, tr("Center"), options.titleCentered);
    titleGrid->addWidget(m_underline, 0, 0);
    titleGrid->addWidget(m_bold, 0, 1);
    titleGrid->addWidget(m_italic, 1, 0);
    titleGrid->addWidget(m_centered, 1, 1);
    auto* lines = new QFormLayout;
    lines->addRow(tr("Be&fore:"), edit(F::LinesBefore, kLinesBefore, {}));
    lines->addRow(tr("&After:"), edit(F::LinesAfter, kLinesAfter, {}));
    // The two line counts stand in a third column beside the check boxes and span both of their
    // rows.
    titleGrid->addLayout(lines, 0, 2, 2, 1);

    auto* spacing = new QFormLayout;
    spacing->addRow(tr("&Keep beginning lines on same page:"), edit(F::KeepLines, kKeepLines, {}));
    spacing->addRow(tr("Insert &spacing lines for all printing:"),
                    edit(F::SpacingLines, kSpacingLines, {}));

    auto* pages = new QGridLayout;
    m_noHeader = check(kNoHeader, tr("&No page header"), options.noPageHeader);
    m_noFooter = check(kNoFooter, tr("No page footer"), options.noPageFooter);
    m_noDateTime = check(kNoDateTime, tr("No date/time on Contents"), options.noDateTimeOnContents);
    m_noContents = check(kNoContents, tr("No Table of contents"), options.noTableOfContents);
    pages->addWidget(m_noHeader, 0, 0);
    pages->addWidget(m_noFooter, 0, 1);
    pages->addWidget(m_noDateTime, 1, 0);
    pages->addWidget(m_noContents, 1, 1);

    const F::PrintTexts texts = F::printTexts(options);
    // Every PrintField must have had its edit() call by now, or this loop would meet a null
    // pointer. A new enumerator therefore needs a control above.
    for (int i = 0; i < F::kPrintFieldCount; ++i)
        m_fields[static_cast<size_t>(i)]->setText(
            QString::fromStdString(texts[static_cast<size_t>(i)]));

    // The row takes a copy of m_help and connects OK to accept() below.
    QDialogButtonBox* buttons = OptionControls::buttons(this, m_help, kHelpContext);

    auto* top = new QHBoxLayout;
    top->addWidget(margins);
    top->addWidget(title, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(spacing);
    layout->addLayout(pages);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

QCheckBox* PrintOptionsDialog::check(int id, const QString& text, bool on) {
    return OptionControls::check(this, id, text, on);
}

// Creates the edit as a child of the dialog; the layout it is added to moves it into its group
// box. The caller places it, while m_fields keeps the pointer for filling and reading.
QLineEdit* PrintOptionsDialog::edit(OptionFields::PrintField which, int id, const QString& text) {
    auto* line = new QLineEdit(text, this);
    line->setObjectName(idName(id));
    // Digits and the decimal point only; the range is checked on OK, where
    // the message can say what is allowed.
    line->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]*")), line));
    // The pattern still lets through an empty text, "1.2.3", or "2.5" in a field of whole lines;
    // these are refused on OK. A minus sign can't be typed.
    line->setMaxLength(8);
    line->setFixedWidth(line->fontMetrics().horizontalAdvance(QStringLiteral("00.000")) + 12);
    // Each PrintField may be created only once, since a second edit would take the place of the
    // first here.
    m_fields[which] = line;
    return line;
}

void PrintOptionsDialog::accept() {
    OptionFields::PrintTexts texts;
    for (int i = 0; i < OptionFields::kPrintFieldCount; ++i)
        texts[static_cast<size_t>(i)] = m_fields[static_cast<size_t>(i)]->text().toStdString();
    // Starts from the stored options, so that members without a control keep their values.
    settings::PrintOptions read = m_options;
    // Tests whether a field came back, not its value: LeftMargin is 0 and is still an error. The
    // message has been given by then, and the returned field indexes m_fields directly.
    if (const auto bad = OptionFields::readPrintTexts(texts, read)) {
        QLineEdit* field = m_fields[*bad];
        field->setFocus();
        field->selectAll();
        return;
    }
    // Check boxes can't be invalid, so they are read only after the numbers have passed.
    read.titleUnderline = m_underline->isChecked();
    read.titleBold = m_bold->isChecked();
    read.titleItalic = m_italic->isChecked();
    read.titleCentered = m_centered->isChecked();
    read.noPageHeader = m_noHeader->isChecked();
    read.noPageFooter = m_noFooter->isChecked();
    read.noDateTimeOnContents = m_noDateTime->isChecked();
    read.noTableOfContents = m_noContents->isChecked();
    // Stored in one step before the dialog ends, so options() is complete when the owner sees it
    // accepted.
    m_options = read;
    QDialog::accept();
}

} // namespace topicraft::app
