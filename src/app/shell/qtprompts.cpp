#include "app/shell/qtprompts.h"

#include "app/editors/qtext.h"
#include "core/base/ansi.h"
#include "core/base/fileio.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QStringList>
#include <QVBoxLayout>

namespace topicraft::app {

namespace {

QStringList filterTexts(const std::vector<platform::FileFilter>& filters) {
    QStringList texts;
    for (const auto& f : filters)
        texts << qtext(f.label + " (" + f.pattern + ")");
    return texts;
}

} // namespace

std::optional<std::filesystem::path>
QtPrompts::saveFileName(const platform::SaveFileRequest& request) {
    QFileDialog dialog(m_owner, qtext(request.title), qtext(request.initial.string()));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // The program asks about replacing a file itself.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    const QStringList filters = filterTexts(request.filters);
    if (!filters.isEmpty())
        dialog.setNameFilters(filters);
    dialog.setDefaultSuffix(qtext(request.defaultExtension));
    for (;;) {
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return std::nullopt;
        std::filesystem::path chosen = utf8(dialog.selectedFiles().front());
        if (!request.refuseReadOnly || !fileio::nameExists(chosen) ||
            !fileio::isReadOnlyFile(chosen))
            return chosen;
    }
}

std::optional<std::filesystem::path>
QtPrompts::openFileName(const platform::OpenFileRequest& request) {
    QFileDialog dialog(m_owner, qtext(request.title), qtext(request.initial.string()));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    const QStringList filters = filterTexts(request.filters);
    if (!filters.isEmpty())
        dialog.setNameFilters(filters);
    dialog.setDefaultSuffix(qtext(request.defaultExtension));
    const std::string suffix = "." + request.defaultExtension;
    for (;;) {
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return std::nullopt;
        std::filesystem::path chosen = utf8(dialog.selectedFiles().front());
        if (!request.requireExtension || ansi::endsWithNoCase(chosen.string(), suffix))
            return chosen;
    }
}

std::optional<std::string> QtPrompts::inputLine(const platform::InputLineRequest& request) {
    QDialog dialog(m_owner);
    dialog.setWindowTitle(qtext(request.title));
    auto* layout = new QVBoxLayout(&dialog);
    auto* label = new QLabel(qtext(request.prompt), &dialog);
    auto* edit = new QLineEdit(&dialog);
    // Object names as the dialog's control numbers, for tests and tools.
    edit->setObjectName(QStringLiteral("4090"));
    label->setObjectName(QStringLiteral("4091"));
    label->setBuddy(edit);
    edit->setMaxLength(request.maxLength);
    edit->setText(qtext(request.initial));
    if (request.selectInitial)
        edit->selectAll();
    else
        edit->setCursorPosition(static_cast<int>(edit->text().size()));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(label);
    layout->addWidget(edit);
    layout->addWidget(buttons);
    dialog.setMinimumWidth(dialog.fontMetrics().averageCharWidth() * 48);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return utf8(edit->text());
}

} // namespace topicraft::app
