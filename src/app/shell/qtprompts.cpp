#include "app/shell/qtprompts.h"

#include "app/editors/qtext.h"
#include "core/base/fileio.h"

#include <QFileDialog>
#include <QStringList>

namespace topicraft::app {

std::optional<std::filesystem::path>
QtPrompts::saveFileName(const platform::SaveFileRequest& request) {
    QFileDialog dialog(m_owner, qtext(request.title), qtext(request.initial.string()));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // The program asks about replacing a file itself.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    QStringList filters;
    for (const auto& f : request.filters)
        filters << qtext(f.label + " (" + f.pattern + ")");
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

} // namespace topicraft::app
