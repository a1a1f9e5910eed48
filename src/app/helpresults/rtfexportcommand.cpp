/*
 * Runs the non-help RTF export from the options dialog through to the clipboard. exportNonHelpRtf
 * fills the caller's record at first use, lets the dialog edit it, hands it to the exporter and
 * builds from the names of the selected topics. After a successful run it asks about a copy; on
 * Yes, readRtf loads the written file back, and putTextAndRtfOnClipboard offers those bytes
 * together with a plain text made from the topics themselves.
 */
#include "app/helpresults/rtfexportcommand.h"

#include "app/helpresults/desktopbuild.h"
#include "app/helpresults/rtfprintdialog.h"
#include "core/base/ansi.h"
#include "core/base/filenames.h"
#include "core/base/messageservice.h"
#include "core/folder/folder.h"
#include "core/folder/topiccontents.h"
#include "core/folder/topicnames.h"
#include "core/helpgen/build/rtfexport.h"
#include "core/helpgen/smart/smartbuildstate.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <fstream>
#include <iterator>

namespace topicraft::app {

namespace {

// The selected topics in list order; those that go into the RTF file.
std::vector<folder::QzAssociation*> selectedTopics(const folder::Folder& folder) {
    std::vector<folder::QzAssociation*> topics;
    const folder::TopicListModel& rows = folder.list();
    for (int row : rows.selectedRows())
        if (const folder::VTopic* t = rows.at(row))
            topics.push_back(t->entry());
    return topics;
}

// An empty optional means that there is nothing to copy: after a message when the file can't be
// opened, silently when memory runs out.
std::optional<std::string> readRtf(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        messages().error(msg::CantOpenFile, "RTF", fullName(file));
        return std::nullopt;
    }
    try {
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (in.bad()) {
            messages().error(msg::CantOpenFile, "RTF", fullName(file));
            return std::nullopt;
        }
        return bytes;
    } catch (const std::bad_alloc&) {
        // The file stays written; only the clipboard step is given up.
        return std::nullopt;
    }
}

} // namespace

void putTextAndRtfOnClipboard(const std::string& plain, const std::string& rtf) {
    auto* data = new QMimeData;
    // QString::fromStdString expects UTF-8, so the ANSI text has to be converted first.
    data->setText(QString::fromStdString(ansi::toUtf8(plain)));
    const QByteArray bytes(rtf.data(), static_cast<qsizetype>(rtf.size()));
    data->setData(QStringLiteral("text/rtf"), bytes);
    data->setData(QStringLiteral("application/rtf"), bytes);
    // The registered clipboard format of Windows word processors.
    data->setData(QStringLiteral("application/x-qt-windows-mime;value=\"Rich Text Format\""),
                  bytes);
    // The clipboard takes ownership of the data object, so it must not be deleted here.
    QApplication::clipboard()->setMimeData(data);
}

bool exportNonHelpRtf(const HelpCommandContext& c, std::optional<helpgen::HelpGenOptions>& record) {
    folder::Folder& folder = c.folder;
    helpgen::RtfExport exporter(helpgen::storedHelpGenOptions(folder));
    if (!record)
        record = exporter.options();
    RtfPrintDialog dialog(RtfPrintDialog::Mode::Export, *record, c.help, c.parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // The choices go back to the caller before the build starts, so they are kept even when the
    // export then fails.
    record = dialog.record();
    exporter.options() = *record;

    const std::vector<folder::QzAssociation*> selected = selectedTopics(folder);
    std::vector<std::string> names;
    std::vector<const folder::QzAssociation*> exported;
    // The build gets every selected name, while the plain text leaves out the special topics: with
    // three selected, one of them special, names holds three and exported two.
    for (const folder::QzAssociation* t : selected) {
        names.push_back(t->name());
        if (!folder::isSpecialTopicName(t->name()))
            exported.push_back(t);
    }
    // build refers into desktop, so desktop must live until the RTF path has been read for the
    // last time.
    DesktopBuild desktop(folder, helpgen::BuildMode::RtfExport, c.settings, c.opener);
    helpgen::HelpBuild& build = desktop.build();
    helpgen::SmartBuildState smart(folder.scratchDirectory());
    if (!exporter.run(build, smart, std::move(names)))
        return false;

    const std::string rtfName = fullName(build.paths.rtf);
    const std::string program = MessageService::programName();
    // From here on the file exists, so each way out returns true, including a declined or failed
    // copy.
    if (messages().question(program, msg::RtfCreatedCopy, rtfName, program) != platform::ResultYes)
        return true;
    const std::optional<std::string> rtf = readRtf(build.paths.rtf);
    if (!rtf)
        return true;
    // The plain text of what the RTF holds: the exported topics, named as
    // Copy Topic Contents names two or more.
    const std::optional<std::string> plain = folder::topicContentsText(folder, exported, true);
    if (!plain)
        return true;
    putTextAndRtfOnClipboard(*plain, *rtf);
    return true;
}

} // namespace topicraft::app
