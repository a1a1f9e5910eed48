/*
 * Turns the program's prompt requests into modal Qt dialogs and their outcome into optionals,
 * where an empty one means the user cancelled. Single-file dialogs share run(), which shows the
 * same dialog again until the choice passes the caller's test; the multiple choice, the input line
 * and the button list run once. The file dialogs also share m_lastDirectory: an accepted choice
 * sets it, and startPath() uses it for the next proposal without a directory.
 */
#include "app/shell/qtprompts.h"

#include "app/text/qtext.h"
#include "core/base/ansi.h"
#include "core/base/fileio.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <QVBoxLayout>

namespace topicraft::app {

namespace {

// A label that already shows its pattern ("Text Files (*.TXT)") is not given
// it a second time. Every dialog also offers all files: on Linux many text
// files have no extension, or one in lower case.
QStringList filterTexts(const std::vector<platform::FileFilter>& filters) {
    QStringList texts;
    for (const auto& f : filters) {
        const std::string shown = "(" + f.pattern + ")";
        // The size test must come first, since the unsigned subtraction would wrap for a short
        // label. With the pattern *.TXT, shown is 7 characters long, so the 18 of "Text Files
        // (*.TXT)" are compared from position 11 and match.
        const bool hasPattern =
            f.label.size() >= shown.size() &&
            f.label.compare(f.label.size() - shown.size(), shown.size(), shown) == 0;
        texts << qtext(hasPattern ? f.label : f.label + " " + shown);
    }
    // No filters in the request means none in the result, and the callers then leave the dialog's
    // own setting alone.
    if (!texts.isEmpty())
        texts << qtext(msg::AllFilesFilter) + QStringLiteral(" (*)");
    return texts;
}

void setUpOpenDialog(QFileDialog& dialog, const platform::OpenFileRequest& request,
                     QFileDialog::FileMode mode) {
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(mode);
    const QStringList filters = filterTexts(request.filters);
    if (!filters.isEmpty())
        dialog.setNameFilters(filters);
    dialog.setDefaultSuffix(qtext(request.defaultExtension));
}

} // namespace

QString QtPrompts::startPath(const std::filesystem::path& initial) const {
    // A caller that names a directory knows where the user works; a bare
    // proposal of a name goes where the user last chose a file.
    if (initial.has_parent_path() || m_lastDirectory.empty())
        return qtext(initial.string());
    // With /home/u as the last directory, a proposed A.TXT becomes /home/u/A.TXT; an empty
    // proposal gives just the directory.
    return qtext((m_lastDirectory / initial).string());
}

std::optional<std::filesystem::path>
QtPrompts::run(QFileDialog& dialog,
               const std::function<bool(const std::filesystem::path&)>& accepts) {
    // A refused file brings the same dialog back, still where the user left it. Only an accepted
    // one changes m_lastDirectory, so cancelling after a refusal keeps the earlier directory.
    for (;;) {
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return std::nullopt;
        std::filesystem::path chosen = utf8(dialog.selectedFiles().front());
        if (accepts(chosen)) {
            m_lastDirectory = chosen.parent_path();
            return chosen;
        }
    }
}

std::optional<std::filesystem::path>
QtPrompts::saveFileName(const platform::SaveFileRequest& request) {
    QFileDialog dialog(m_owner, qtext(request.title), startPath(request.initial));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // The program asks about replacing a file itself.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    const QStringList filters = filterTexts(request.filters);
    if (!filters.isEmpty())
        dialog.setNameFilters(filters);
    dialog.setDefaultSuffix(qtext(request.defaultExtension));
    return run(dialog, [&](const std::filesystem::path& chosen) {
        // A choice passes when read-only files are allowed, when the name is new, or when the
        // existing file can be written; the read-only test is reached only for a name that exists.
        return !request.refuseReadOnly || !fileio::nameExists(chosen) ||
               !fileio::isReadOnlyFile(chosen);
    });
}

std::optional<std::filesystem::path>
QtPrompts::openFileName(const platform::OpenFileRequest& request) {
    QFileDialog dialog(m_owner, qtext(request.title), startPath(request.initial));
    setUpOpenDialog(dialog, request, QFileDialog::ExistingFile);
    const std::string suffix = "." + request.defaultExtension;
    return run(dialog, [&](const std::filesystem::path& chosen) {
        // The comparison ignores case, so with the extension TXT both a.txt and A.TXT pass.
        return !request.requireExtension || ansi::endsWithNoCase(chosen.string(), suffix);
    });
}

std::optional<std::vector<std::filesystem::path>>
QtPrompts::openFileNames(const platform::OpenFileRequest& request) {
    QFileDialog dialog(m_owner, qtext(request.title), startPath(request.initial));
    setUpOpenDialog(dialog, request, QFileDialog::ExistingFiles);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    std::vector<std::filesystem::path> chosen;
    for (const QString& file : dialog.selectedFiles())
        chosen.push_back(utf8(file));
    // The list cannot be empty here, as an empty selection has already returned. The files of one
    // dialog come from one directory, so the first stands for all.
    m_lastDirectory = chosen.front().parent_path();
    return chosen;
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
    // The limit is set before the text, so an initial text that is too long is cut to it. It
    // counts QString characters, not the UTF-8 bytes of the returned string.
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
    // An empty line confirmed with OK comes back as an empty string, which differs from the empty
    // optional of a cancelled dialog.
    return utf8(edit->text());
}

std::optional<int> QtPrompts::choose(const platform::ChoiceRequest& request) {
    QDialog dialog(m_owner);
    dialog.setObjectName(qtext(request.dialog));
    dialog.setWindowTitle(qtext(request.title));
    auto* layout = new QVBoxLayout(&dialog);
    if (!request.text.empty()) {
        auto* label = new QLabel(qtext(request.text), &dialog);
        label->setWordWrap(true);
        layout->addWidget(label);
    }
    // Stays -1 until a choice is clicked; the buttons write to it through a reference, which holds
    // because exec() ends before this function does.
    int chosen = -1;
    for (std::size_t i = 0; i < request.choices.size(); ++i) {
        auto* button = new QPushButton(qtext(request.choices[i]), &dialog);
        // The dialog's control numbers: the choices count from 101.
        button->setObjectName(QString::number(101 + static_cast<int>(i)));
        const bool isDefault = static_cast<int>(i) == request.defaultChoice;
        button->setDefault(isDefault);
        // Switched off for the other choices, which would otherwise become the default as soon as
        // they got the focus.
        button->setAutoDefault(isDefault);
        // The index is captured by value, because the loop variable has moved on by the time of a
        // click.
        QObject::connect(button, &QPushButton::clicked, &dialog, [&dialog, &chosen, i] {
            chosen = static_cast<int>(i);
            dialog.accept();
        });
        layout->addWidget(button);
        if (isDefault)
            button->setFocus();
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    if (dialog.exec() != QDialog::Accepted || chosen < 0)
        return std::nullopt;
    // The result is the index counted from 0, not the control number: the button named 102 gives
    // 1.
    return chosen;
}

} // namespace topicraft::app
