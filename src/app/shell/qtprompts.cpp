#include "app/shell/qtprompts.h"

#include "app/editors/qtext.h"
#include "core/base/ansi.h"
#include "core/base/fileio.h"

#include <QFileDialog>
#include <QStringList>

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

} // namespace topicraft::app
