/*
 * Prints topics, or the list of topic names, to a PDF file through the same print core that works
 * on devices. The folder is opened and the output path and topics are checked before Qt is
 * started. Then the PDF target, the device painting on it and the print context are built in that
 * order, each resting on the one before. The file counts as made only when both the printout and
 * the target's finish succeed.
 */
#include "app/print/pdffiletarget.h"
#include "app/print/qtprintdevice.h"
#include "cli/chosentopics.h"
#include "cli/cliapp.h"
#include "cli/commands.h"
#include "cli/openfolder.h"
#include "core/base/messageservice.h"
#include "core/base/termination.h"
#include "core/datetime/datetimetext.h"
#include "core/folder/outputguard.h"
#include "core/print/printcommands.h"
#include "core/settings/programsettings.h"
#include "core/settings/settingscatalogue.h"

#include <QGuiApplication>
#include <memory>

namespace topicraft::cli {

namespace {

// Fine enough for text and far below a printer's grain.
constexpr int kPdfResolution = 600;

struct PrintArguments {
    std::string path;
    std::string output;
    std::vector<std::string> topics; // UTF-8
    bool names = false;
};

// Qt's own notes (a missing runtime directory, a font substituted) are not
// the command's messages: stderr carries only those, as for every command.
void dropQtNotes(QtMsgType, const QMessageLogContext&, const QString&) {}

// Fonts and painting need a Qt application; no display is needed for a PDF.
class GuiForPdf {
public:
    GuiForPdf() {
        // Installed before the application is made, so that notes from Qt's own start are dropped
        // too.
        qInstallMessageHandler(dropQtNotes);
        // A platform set in the environment is respected; only an unset or empty variable is
        // replaced. This must happen before QGuiApplication is constructed, which reads it.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        if (!QGuiApplication::instance())
            m_app = std::make_unique<QGuiApplication>(m_argc, m_argv);
    }

private:
    // QGuiApplication keeps referring to argc and argv as long as it lives, so they are members
    // and stand before m_app, which is then destroyed first. The name needs 14 chars: 13 letters
    // and signs plus the closing zero. argv ends with a null pointer as in main.
    int m_argc = 1;
    char m_name[14] = "topicraft-cli";
    char* m_argv[2] = {m_name, nullptr};
    std::unique_ptr<QGuiApplication> m_app;
};

// A request to end the program cancels the printout as Cancel in the status
// window does; nothing is written then.
class TerminationStatus : public print::IPrintStatus {
public:
    bool cancelRequested() override { return terminationRequested(); }
};

int printToPdf(const PrintArguments& a) {
    OpenFolder o;
    if (!o.open(a.path))
        return kFailed;
    folder::Folder& folder = o.folder();
    const std::filesystem::path output(a.output);
    // Checked before the target is made, so that a path that clashes with the folder is refused
    // with nothing painted.
    if (!folder::outputClearOfFolder(folder, output))
        return kFailed;
    std::vector<folder::QzAssociation*> chosen;
    // Topics are looked up only when some were typed. With --names, or with no topic given, chosen
    // stays empty and the branches below do not read it.
    if (!a.names && !a.topics.empty() && !chooseTopics(folder, a.topics, a.path, chosen))
        return kFailed;

    const settings::ProgramSettings settings;
    const settings::GeneralOptions general = settings.loadPreferences().general;
    // Stands before the target and the device so that it outlives them: locals are destroyed in
    // reverse order, and painting needs the application.
    GuiForPdf gui;
    app::PdfFileTarget target(output, app::PdfFileTarget::plainA4(),
                              QString::fromStdString(MessageService::programName()));
    app::QtPrintDevice device(target.device(), target.deviceName(), target.port());
    TerminationStatus status;
    print::PrintContext context{
        device,
        status,
        general.printing,
        settings.readFlag(settings::kPrintJumpsVerbatim),
        datetime::DateTimeText().printoutDateTime(
            general.longDateFormat ? datetime::DateForm::Long : datetime::DateForm::Short),
        std::nullopt};
    bool printed = false;
    if (a.names) {
        std::vector<std::string> names;
        const folder::TopicListModel& rows = folder.list();
        for (int row = 0; row < rows.count(); ++row)
            names.push_back(rows.at(row)->text());
        printed = print::printTopicNames(context, print::proposedPrintoutTitle(folder), names);
    } else {
        // The plan decides both which topics are printed and how. An empty argument list means
        // every topic, while typed ones are planned from chosen, which is moved from and must not
        // be used afterwards.
        const print::TopicPrintPlan plan =
            a.topics.empty() ? print::planTopicPrintout(folder, print::TopicSelection::All)
                             : print::planChosenTopics(folder, std::move(chosen), false);
        printed = print::printFolderTopics(context, folder, plan.topics, plan.how);
    }
    // A failed or cancelled printout leaves here, before finish(true) can complete the file.
    if (!printed)
        return kFailed;
    return target.finish(true) ? kOk : kFailed;
}
} // namespace

void addPrintCommand(CliApp& app) {
    auto args = std::make_shared<PrintArguments>();
    CLI::App* command =
        app.addCommand("print", kPrintDescription, [args] { return printToPdf(*args); });
    CliApp::addFolderArgument(command, args->path);
    CLI::Option* topics = command->add_option(
        "TOPIC", args->topics, "the topics, printed in list order (default: every topic)");
    // Required because, unlike the RTF export, this command has no default name to fall back on.
    command->add_option("-o,--output", args->output, "the PDF file")->required();
    command->add_flag("--names", args->names, "print the list of topic names")->excludes(topics);
}

} // namespace topicraft::cli
