/*
 * Turns the program's print commands into jobs for the print engine. Each command gathers its
 * content, puts it into ANSI where needed and passes a callback to run(), which asks for the
 * target, builds the device and status window, calls the job and finishes the output. Content is
 * collected before the print dialog opens, so an empty plan or list ends the command without one.
 */
#include "app/printing/desktopprinting.h"

#include "app/print/qtprintdevice.h"
#include "app/printing/iprintdialog.h"
#include "app/printing/printstatuswindow.h"
#include "app/printing/printtopicsdialog.h"
#include "app/text/qtext.h"
#include "core/base/ansi.h"
#include "core/datetime/datetimetext.h"
#include "core/folder/folder.h"
#include "core/folder/outputguard.h"
#include "core/settings/preferences.h"
#include "core/settings/programsettings.h"
#include "core/settings/settingscatalogue.h"

#include <QWidget>

namespace topicraft::app {

DesktopPrinting::DesktopPrinting(IPrintDialog& dialog, const settings::Preferences& preferences,
                                 const settings::ProgramSettings& program, QWidget* parent)
    : m_dialog(dialog), m_preferences(preferences), m_program(program), m_parent(parent) {}

// Converts the whole text at once when it can, and falls back to single characters only when that
// fails. The fallback walks UCS-4 code points, so a surrogate pair without an ANSI form gives one
// "?" and not two.
std::string DesktopPrinting::ansiText(const QString& text) {
    std::string out;
    if (ansi::fromUtf8(utf8(text), out))
        return out;
    // Drops whatever the failed attempt may have left, as the loop builds the text from its start.
    out.clear();
    out.reserve(static_cast<std::size_t>(text.size()));
    for (char32_t c : text.toUcs4()) {
        std::string one;
        if (ansi::fromUtf8(utf8(QString::fromUcs4(&c, 1)), one))
            out += one;
        else
            out += '?';
    }
    return out;
}

// False covers a cancelled dialog, an output file refused by the folder check, a job that failed
// or was cancelled, and output that could not be completed.
bool DesktopPrinting::run(const folder::Folder* folder, const Job& job) {
    std::unique_ptr<PrintTarget> target = m_dialog.choose(m_parent);
    if (!target)
        return false;
    // Checked before anything is painted. A target without an output file, or a job without a
    // folder, skips the check.
    if (const auto file = target->outputFile();
        file && folder && !folder::outputClearOfFolder(*folder, *file))
        return false;
    // The device keeps a reference to the target's paged device, so `target` is declared first and
    // is destroyed last.
    QtPrintDevice device(target->device(), target->deviceName(), target->port());
    PrintStatusWindow status(m_parent);
    const settings::GeneralOptions& general = m_preferences.general;
    const print::PrintContext context{
        device,
        status,
        general.printing,
        m_program.readFlag(settings::kPrintJumpsVerbatim),
        datetime::DateTimeText().printoutDateTime(
            general.longDateFormat ? datetime::DateForm::Long : datetime::DateForm::Short),
        target->range};
    const bool printed = job(context);
    // The modal status window goes before finish(), which may have an error to report.
    status.hide();
    // Called after a failed job too, so the target itself decides what becomes of unfinished
    // output.
    const bool written = target->finish(printed);
    if (m_parent) {
        m_parent->activateWindow();
        m_parent->raise();
    }
    return printed && written;
}

bool DesktopPrinting::printTopics(folder::Folder& folder, print::TopicSelection which) {
    // Comes before the plan, so that the plan and the printout work on the text now in the
    // editors.
    if (!folder.storeModifiedEditors())
        return false;
    print::TopicPrintPlan plan = print::planTopicPrintout(folder, which);
    if (plan.topics.empty())
        return false;
    if (plan.askOptions) {
        PrintTopicsDialog dialog(qtext(plan.captionId), qtext(ansi::toUtf8(plan.how.title)),
                                 plan.how.pageBreakBeforeEach, m_parent);
        if (dialog.exec() != QDialog::Accepted)
            return false;
        // The title is ANSI in the plan but Unicode in the dialog, so it is converted on the way
        // in and again on the way out.
        plan.how.title = ansiText(dialog.title());
        plan.how.pageBreakBeforeEach = dialog.pageBreaks();
        // Stored before the print dialog appears: cancelling that one still keeps the title and
        // page break choice.
        print::storePrintoutOptions(folder, plan.how.title, plan.how.pageBreakBeforeEach);
    }
    // Capturing by reference is enough, since run() calls the job before it returns.
    return run(&folder, [&](const print::PrintContext& context) {
        return print::printFolderTopics(context, folder, plan.topics, plan.how);
    });
}

// Copies the row texts in list order first, so the printout does not read the list again while the
// status window processes events.
bool DesktopPrinting::printTopicNames(const folder::Folder& folder) {
    std::vector<std::string> names;
    const folder::TopicListModel& rows = folder.list();
    for (int row = 0; row < rows.count(); ++row)
        names.push_back(rows.at(row)->text());
    if (names.empty())
        return false;
    return run(&folder, [&](const print::PrintContext& context) {
        return print::printTopicNames(context, print::proposedPrintoutTitle(folder), names);
    });
}

// Both strings are converted before run() and outlive the job that refers to them.
bool DesktopPrinting::printText(const TextJob& job) {
    const std::string title = ansiText(job.title);
    const std::string text = ansiText(job.text);
    return run(job.folder, [&](const print::PrintContext& context) {
        return print::printEditorText(context, title, text, job.wordWrap, job.font, job.tabSize);
    });
}

} // namespace topicraft::app
